#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QStyleOptionGroupBox>
#include <functional>

class QRadioButton;

// A captioned group of radio buttons addressed by the index of the selected item,
// -1 meaning none. Assigning the index from code runs onClick synchronously, so an
// exception thrown by the handler reaches the assigning code; a change made by the
// user (mouse or arrow keys) runs onClick through the application's guard.
//
// The group is one stop of the Tab key: Tab and Shift+Tab land on the selected
// item, whoever selected it, or on the first item while none is selected; the
// arrow keys move between the items.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    int count() const { return m_items.size(); }
    QRadioButton* button(int index) const { return m_buttons.value(index); }

    // Items are laid out column by column, top to bottom. The room below the
    // caption is shared evenly among the rows, and each item fills its row, so
    // that its marker and text sit centred in it.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    int itemIndex() const { return m_index; }
    // Clamps to -1 .. last item. A different index selects that item (or clears the
    // selection for -1); onClick runs only when the index changes to an item.
    void setItemIndex(int index);
    // The text of the selected item; empty when nothing is selected.
    QString selectedText() const;

    std::function<void()> onClick;

    // Room for the caption and every item at its own size hint.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void select(int index);
    void userToggled(int index, bool checked);
    void arrange();
    // Where the items may go at the group's present size.
    QRect itemRoom() const;
    QMargins findFrameMargins(QStyleOptionGroupBox option, int below) const;
    void updateTabStop();

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    int m_columns = 1;
    int m_index = -1;
    bool m_assigning = false;
};
