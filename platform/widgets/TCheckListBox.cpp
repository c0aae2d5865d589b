/*
 * A list of texts, each with its own check box, addressed by position. setItems replaces all
 * entries and leaves every one unchecked.
 */
#include "platform/widgets/TCheckListBox.h"

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{}

void TCheckListBox::setItems(const QStringList& items)
{
    // Any earlier entries, and their checks, are removed.
    clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList TCheckListBox::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

bool TCheckListBox::isChecked(int index) const
{
    // index must lie in 0..count()-1; isChecked and setChecked do not check the range.
    return item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::setChecked(int index, bool checked)
{
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
