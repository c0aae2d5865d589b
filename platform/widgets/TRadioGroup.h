#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <functional>

class QGridLayout;
class QRadioButton;

// A captioned group of radio buttons addressed by the index of the selected item,
// -1 meaning none. Assigning the index from code runs onClick synchronously, so an
// exception thrown by the handler reaches the assigning code; a change made by the
// user (mouse or arrow keys) runs onClick through the application's guard.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    int count() const { return m_items.size(); }
    QRadioButton* button(int index) const { return m_buttons.value(index); }

    // Items are laid out column by column, top to bottom.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    int itemIndex() const { return m_index; }
    // Clamps to -1 .. last item. A different index selects that item (or clears the
    // selection for -1); onClick runs only when the index changes to an item.
    void setItemIndex(int index);
    // The text of the selected item; empty when nothing is selected.
    QString selectedText() const;

    std::function<void()> onClick;

private:
    void select(int index);
    void userToggled(int index, bool checked);
    void arrange();

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    QGridLayout* m_grid;
    int m_columns = 1;
    int m_index = -1;
    bool m_assigning = false;
};
