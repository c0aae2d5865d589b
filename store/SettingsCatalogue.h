#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The settings record: the columns of the one PARAMETROS row, each with the
// encoding that turns its stored value into a control's state and back, and the
// object name of the window control that shows it.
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

struct Column
{
    const char* loadName; // as loading asks for it
    const char* saveName; // as saving asks for it (the same column, letter case aside)
    Encoding encoding;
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

} // namespace store
