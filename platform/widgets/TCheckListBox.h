#pragma once

#include <QListWidget>
#include <QStringList>

// A list of items, each with its own check box.
class TCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    // Replaces every item; the new items are all unchecked.
    void setItems(const QStringList& items);
    QStringList items() const;
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
};
