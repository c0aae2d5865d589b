/*
 * Pairs of load and save functions that move a stored column value into a window control and back,
 * one pair per encoding and control kind. A load shows the stored value as closely as the control
 * allows. A save returns what the control now holds, or throws pdv::Error where the control holds
 * nothing saveable. loadText is shared by the number-text and price-limit loads, so its widening
 * of the length limit applies to them too.
 */
#include "store/Encodings.h"

#include "controls/UNovosComponentes.h"
#include "platform/app/Error.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TCheckListBox.h"
#include "platform/widgets/TRadioGroup.h"
#include "store/IntegerText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>
#include <algorithm>

namespace store {

namespace {

// The edit's own typing limit, kept aside while a longer stored text is shown.
const char* const kTypingLimit = "pdvTypingLimit";

// Once a limit has been kept in the property, it wins over maxLength, which loadText may since
// have widened.
int typingLimit(const QLineEdit& edit)
{
    const QVariant kept = edit.property(kTypingLimit);
    return kept.isValid() ? kept.toInt() : edit.maxLength();
}

} // namespace

void loadText(QLineEdit& edit, const QString& stored)
{
    // An input's typing rules apply to typing only. QLineEdit cuts a text set
    // from code to its maximum length, so the limit is widened to the stored
    // text; and it lets its validator rewrite such a text (into capitals, say),
    // so the validator is set aside while the text goes in.
    const int limit = typingLimit(edit);
    // Recorded only once, so a second long load cannot record an already widened length as the
    // typing limit.
    if (stored.size() > limit && !edit.property(kTypingLimit).isValid())
        edit.setProperty(kTypingLimit, limit);
    // Example: with limit 10, a 15-character text keeps 10 aside and sets the maximum to 15; a
    // later 20-character load still reads 10 and sets 20; a short load sets it back to 10.
    edit.setMaxLength(std::max(limit, int(stored.size())));
    const QValidator* validator = edit.validator();
    edit.setValidator(nullptr);
    edit.setText(stored);
    // Restored after setText, so the validator governs only what is typed afterwards.
    edit.setValidator(validator);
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
    // An out-of-range index, -1 included, clears both the selection and the edit text, so
    // saveItemIndex then returns -1.
    if (stored >= 0 && stored < box.count()) {
        box.setCurrentIndex(stored);
        box.setEditText(box.itemText(stored));
    } else {
        box.setCurrentIndex(-1);
        box.setEditText(QString());
    }
}

int saveItemIndex(const QComboBox& box)
{
    const int index = box.currentIndex();
    // An editable combo whose typed text differs from the selected item saves -1, as if nothing
    // were chosen.
    if (index < 0 || box.itemText(index) != box.currentText())
        return -1;
    return index;
}

void loadInvertedCheck(TCheckBox& check, int stored)
{
    // Inverted: 0 checks and any other value unchecks. Saving gives 1 for unchecked, so a stored 5
    // comes back as 1.
    check.assignChecked(stored == 0);
}

int saveInvertedCheck(const TCheckBox& check)
{
    return check.isChecked() ? 0 : 1;
}

void loadSpinNumber(QSpinBox& spin, int stored)
{
    // Clamped to the spin's range: a stored 0 in a 1 to 999 spin shows as 1, and saves as 1.
    spin.setValue(std::clamp(stored, spin.minimum(), spin.maximum()));
}

int saveSpinNumber(const QSpinBox& spin)
{
    // cleanText drops the spin's prefix and suffix; text that does not parse saves as the minimum.
    return parseWholeNumber(spin.cleanText()).value_or(spin.minimum());
}

void loadTextLookup(QComboBox& box, const QString& stored)
{
    // An empty stored text skips the search. MatchFixedString compares without regard to case.
    // Text that matches no item stays as edit text with nothing selected, so saving returns it
    // unchanged.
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
    // The first case-insensitive match wins; no match leaves index -1, which saveTextLookup then
    // refuses.
    for (int i = 0; i < items.size() && match < 0; ++i)
        if (items[i].compare(stored, Qt::CaseInsensitive) == 0)
            match = i;
    group.setItemIndex(match);
}

QString saveTextLookup(const TRadioGroup& group)
{
    // Throws rather than returning empty text; settingsRowOf catches pdv::Error and records the
    // column as holding nothing.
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
    const std::optional<int> number = parseWholeNumber(edit.text());
    // Text that parseWholeNumber rejects makes saving fail with the edit's text in the message.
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
    // Characters past the item count are ignored, and items past the text's end are unchecked:
    // "101" on five items checks items 0 and 2 only.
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
    // A negative stored limit means none: the box is unchecked and the edit is hidden holding
    // "-1", which savePriceLimit returns as it is.
    if (stored < 0) {
        check.assignChecked(false);
        limit.setText(QStringLiteral("-1"));
        limit.setVisible(false);
    } else {
        check.assignChecked(true);
        limit.setVisible(true);
        // Goes through loadText, so a stored limit longer than the edit's maximum length is not
        // cut.
        loadText(limit, storedText);
    }
}

QString savePriceLimit(const QLineEdit& limit)
{
    return limit.text();
}

} // namespace store
