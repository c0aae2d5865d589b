#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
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

// The window's pages, in the order of its tabs.
enum class Page : int {
    Nfce = 0,
    Sat = 1,
    Pdv = 2,
    Mesas = 3,
    Posto = 4,
    Configuracoes = 5,
};

// The whole numbers a column accepts; `min > max` where the column has no range.
struct Range
{
    qint64 min = 1;
    qint64 max = 0;
    bool isSet() const { return min <= max; }
    bool contains(qint64 value) const { return value >= min && value <= max; }
};

struct Column
{
    const char* loadName; // as loading asks for it
    const char* saveName; // as saving asks for it (the same column, letter case aside)
    Encoding encoding;
    const char* controlName; // the control's object name (UTF-8)
    const char* caption;     // the control's caption as the window names it (UTF-8, no '&' nor ':')
    Page page;               // the page that holds the control
    // A secret (the CSC token, its id, the certificate's serial, the SAT
    // activation code) is shown only as changed or not, or described, never printed.
    bool secret = false;
    Range range = {};
    // The control's items: by stored index for ItemIndex, the texts the column
    // may hold for TextLookup (UTF-8). Empty where the checks need none.
    std::vector<const char*> items = {};
    // Belongs to one till (its number, series, devices): an import from another
    // till's file, or from a template, keeps the stored value.
    bool perTill = false;

    QString name() const { return QString::fromLatin1(loadName); }
    QString captionText() const { return QString::fromUtf8(caption); }
    // The item at a stored index, or empty text outside the list.
    QString itemText(qint64 index) const;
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
