#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TCheckBox;
class TCheckListBox;
class TMemo;
class TRadioGroup;

// How each kind of setting goes from its stored value to its control (load) and
// back (save). The conventions of the settings record: 0 means yes or on and 1
// means no or off; an index of -1 means nothing selected.
namespace ui {

// Text: unchanged both ways. An edit's typing limit restricts typing only, so a
// longer stored text is shown, and saved back, whole.
void loadText(QLineEdit& edit, const QString& stored);
QString saveText(const QLineEdit& edit);

// Yes/No choice and item index on a radio group: the stored number selects that
// item, a number past the last item selects the last one, a negative number
// clears the selection.
void loadItemIndex(TRadioGroup& group, int stored);
int saveItemIndex(const TRadioGroup& group);

// Item index on a combo box: a number outside the items selects none. A box
// whose text is no longer its selected item's counts as having none.
void loadItemIndex(QComboBox& box, int stored);
int saveItemIndex(const QComboBox& box);

// Inverted check: checked exactly when the stored value is 0.
void loadInvertedCheck(TCheckBox& check, int stored);
int saveInvertedCheck(const TCheckBox& check);

// Spin number: shown within the spin edit's range; saved as the number shown,
// or as the range's minimum when the text shown is no whole number.
void loadSpinNumber(QSpinBox& spin, int stored);
int saveSpinNumber(const QSpinBox& spin);

// Text lookup on a combo box: the first item equal to the stored text, letter
// case aside, is selected and shown as the item reads; a text that matches no
// item is shown as it is stored. Saved as the text the box shows.
void loadTextLookup(QComboBox& box, const QString& stored);
QString saveTextLookup(const QComboBox& box);

// Text lookup on a radio group: the matching item is selected, otherwise none.
// Saved as the selected item's text; with nothing selected there is no text to
// save and saving stops with "List index out of bounds (-1)".
void loadTextLookup(TRadioGroup& group, const QString& stored);
QString saveTextLookup(const TRadioGroup& group);

// Number text: an edit holding a whole number, loaded from the column's integer
// in decimal or from its text unchanged. Saving converts the edit's text and
// stops with "'<text>' is not a valid integer value" when it is no whole number.
void loadNumberText(QLineEdit& edit, int stored);
void loadNumberText(QLineEdit& edit, const QString& stored);
int saveNumberText(const QLineEdit& edit);

// Memo text: any line break stored (CR LF, CR, LF) becomes a line; saved with
// CR LF between lines and none after the last.
void loadMemoText(TMemo& memo, const QString& stored);
QString saveMemoText(const TMemo& memo);

// Flag string: one character per item in list order, '1' for checked. Loading
// sets every item from its character, a missing one meaning unchecked; extra
// characters are ignored. Saving writes exactly one character per item.
void loadFlagString(TCheckListBox& list, const QString& stored);
QString saveFlagString(const TCheckListBox& list);

// Price limit: a negative number means no limit (box unchecked, input hidden
// holding "-1"); otherwise the box is checked and the input shows the stored
// text. The box is set first, so that its own rule runs before the input takes
// the stored value. Saved as the input's text.
void loadPriceLimit(TCheckBox& check, QLineEdit& limit, int stored, const QString& storedText);
QString savePriceLimit(const QLineEdit& limit);

} // namespace ui
