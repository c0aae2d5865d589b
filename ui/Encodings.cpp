/*
 * Implements the load and save pairs that move each settings column between its stored value and
 * its control. Each function works on the control it is given and keeps no state of its own. When
 * a control holds no valid value, saving either falls back (-1 for a combo box, the minimum for a
 * spin edit) or throws pdv::Error with a message naming the problem.
 */
#include "ui/Encodings.h"

#include "controls/UNovosComponentes.h"
#include "controls/WholeText.h"
#include "core/Error.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TCheckListBox.h"
#include "platform/widgets/TRadioGroup.h"
#include "store/IntegerText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace ui {

void loadText(QLineEdit& edit, const QString& stored)
{
    // QLineEdit::setText cuts the text to maxLength, so setWholeText is used instead.
    setWholeText(edit, stored);
}

QString saveText(const QLineEdit& edit)
{
    return edit.text();
}

void loadItemIndex(TRadioGroup& group, int stored)
{
    group.setItemIndex(stored);
}

int saveItemIndex(const TRadioGroup& group)
{
    return group.itemIndex();
}

void loadItemIndex(QComboBox& box, int stored)
{
    if (stored >= 0 && stored < box.count()) {
        box.setCurrentIndex(stored);
        // The edit text is set as well, because an editable box can keep typed text that differs
        // from its current item.
        box.setEditText(box.itemText(stored));
    } else {
        box.setCurrentIndex(-1);
        box.setEditText(QString());
    }
}

int saveItemIndex(const QComboBox& box)
{
    const int index = box.currentIndex();
    // Example: item 2 reading "Abc" is selected but the text was edited to "Abcd", so -1 is saved,
    // as it is with no selection at all.
    if (index < 0 || box.itemText(index) != box.currentText())
        return -1;
    return index;
}

void loadInvertedCheck(TCheckBox& check, int stored)
{
    check.assignChecked(stored == 0);
}

int saveInvertedCheck(const TCheckBox& check)
{
    return check.isChecked() ? 0 : 1;
}

void loadSpinNumber(QSpinBox& spin, int stored)
{
    spin.setValue(std::clamp(stored, spin.minimum(), spin.maximum()));
}

int saveSpinNumber(const QSpinBox& spin)
{
    // cleanText drops the spin's prefix, suffix and surrounding spaces before parsing.
    return store::parseWholeNumber(spin.cleanText()).value_or(spin.minimum());
}

void loadTextLookup(QComboBox& box, const QString& stored)
{
    // An empty stored text skips the lookup, so it never selects an item. MatchFixedString without
    // case sensitivity compares the whole text, ignoring letter case.
    const int index = stored.isEmpty() ? -1 : box.findText(stored, Qt::MatchFixedString);
    if (index >= 0) {
        box.setCurrentIndex(index);
        box.setEditText(box.itemText(index));
    } else {
        box.setCurrentIndex(-1);
        box.setEditText(stored);
    }
}

QString saveTextLookup(const QComboBox& box)
{
    return box.currentText();
}

void loadTextLookup(TRadioGroup& group, const QString& stored)
{
    const QStringList items = group.items();
    int match = -1;
    // The loop stops at the first match, so when two items differ only in case, the earlier one
    // wins.
    for (int i = 0; i < items.size() && match < 0; ++i)
        if (items[i].compare(stored, Qt::CaseInsensitive) == 0)
            match = i;
    group.setItemIndex(match);
}

QString saveTextLookup(const TRadioGroup& group)
{
    if (group.itemIndex() < 0)
        throw pdv::Error(QStringLiteral("List index out of bounds (%1)").arg(group.itemIndex()));
    return group.selectedText();
}

void loadNumberText(QLineEdit& edit, int stored)
{
    loadText(edit, QString::number(stored));
}

void loadNumberText(QLineEdit& edit, const QString& stored)
{
    loadText(edit, stored);
}

int saveNumberText(const QLineEdit& edit)
{
    const std::optional<int> number = store::parseWholeNumber(edit.text());
    if (!number)
        throw pdv::Error(QStringLiteral("'%1' is not a valid integer value").arg(edit.text()));
    return *number;
}

void loadMemoText(TMemo& memo, const QString& stored)
{
    memo.setText(stored);
}

QString saveMemoText(const TMemo& memo)
{
    return memo.text();
}

void loadFlagString(TCheckListBox& list, const QString& stored)
{
    for (int i = 0; i < list.count(); ++i)
        list.setChecked(i, i < stored.size() && stored[i] == u'1');
}

QString saveFlagString(const TCheckListBox& list)
{
    QString flags;
    for (int i = 0; i < list.count(); ++i)
        flags += list.isChecked(i) ? u'1' : u'0';
    return flags;
}

void loadPriceLimit(TCheckBox& check, QLineEdit& limit, int stored, const QString& storedText)
{
    if (stored < 0) {
        check.assignChecked(false);
        limit.setText(QStringLiteral("-1"));
        limit.setVisible(false);
    } else {
        check.assignChecked(true);
        limit.setVisible(true);
        loadText(limit, storedText);
    }
}

QString savePriceLimit(const QLineEdit& limit)
{
    return limit.text();
}

} // namespace ui
