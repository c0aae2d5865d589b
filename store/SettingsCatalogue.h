#pragma once

#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class QWidget;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TForm1;
class TMemo;
class TRadioGroup;
class TSpinEdit;

// The settings record: the columns of the one PARAMETROS row, each bound to the
// window control that shows it and to the encoding that turns one into the other.
namespace store {

enum class Encoding {
    Text,          // edit
    YesNo,         // radio group "Sim", "Não"
    ItemIndex,     // radio group or combo box
    InvertedCheck, // check box
    SpinNumber,    // spin edit
    TextLookup,    // combo box or radio group
    NumberText,    // edit holding a whole number, loaded from the column's integer
    NumberAsText,  // edit holding a whole number, loaded from the column's text
    MemoText,      // memo
    FlagString,    // check list
    PriceLimit,    // check box with the limit's edit
};

// The window field that holds a column's control.
using ControlField =
    std::variant<TEdit * TForm1::*, TComboBox * TForm1::*, TRadioGroup * TForm1::*, TCheckBox * TForm1::*,
                 TSpinEdit * TForm1::*, TMemo * TForm1::*, TCheckListBox * TForm1::*>;

struct Column
{
    const char* loadName; // as loading asks for it
    const char* saveName; // as saving asks for it (the same column, letter case aside)
    Encoding encoding;
    ControlField control;
    const char* controlName; // the control's object name (UTF-8)
};

// The 91 columns, in the order of the window's pages.
const std::vector<Column>& catalogue();

// The order in which loading fills the controls, by load name.
const QStringList& loadOrder();
// The order in which saving writes the columns, by save name.
const QStringList& saveOrder();

// The column with this load or save name, compared without regard to case.
const Column& column(const QString& name);

// The control bound to a column in a given window; null when it does not exist.
QWidget* controlOf(TForm1& form, const Column& column);

} // namespace store
