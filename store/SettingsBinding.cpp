/*
 * Moves one catalogue column's value between a database row and the form's control, choosing the
 * control kind and the conversion by the column's encoding. The control is reached through a
 * pointer to a TForm1 member kept in the column, so a control of the wrong kind or one the form
 * has not set raises an error naming the control and the column instead of being used. Loading
 * reads the field named by loadName; saving writes the one named by saveName.
 */
#include "store/SettingsBinding.h"

#include "app/UPrincipal.h"
#include "platform/app/Error.h"
#include "store/Encodings.h"
#include "store/SettingsCatalogue.h"

namespace store {

namespace {

template <class Control> Control* controlIf(TForm1& form, const Column& column)
{
    // column.control holds a pointer to one TForm1 member of some control type; get_if gives null
    // when it is of another type, and otherwise form.**field reads that member, which may itself
    // be null.
    if (auto* field = std::get_if<Control * TForm1::*>(&column.control))
        return form.**field;
    return nullptr;
}

template <class Control> Control& control(TForm1& form, const Column& column)
{
    if (Control* found = controlIf<Control>(form, column))
        return *found;
    // Reached both when the column's control is of another kind and when the form's member is
    // null; the control name is read as UTF-8.
    throw pdv::Error(QStringLiteral("A janela não tem o controle %1 da coluna %2.")
                         .arg(QString::fromUtf8(column.controlName), QString::fromLatin1(column.loadName)));
}

TEdit& priceLimitEdit(TForm1& form)
{
    // The price limit's edit box has no row of its own in the catalogue, so it is fetched by name
    // and checked here.
    if (!form.edtlimpreco)
        throw pdv::Error(QStringLiteral("A janela não tem o controle edtlimpreco da coluna LIMITE_PRECO."));
    return *form.edtlimpreco;
}

} // namespace

void loadColumn(TForm1& form, const Column& column, db::Query& row)
{
    db::Field field = row.field(QString::fromLatin1(column.loadName));
    switch (column.encoding) {
    case Encoding::Text:
        loadText(control<TEdit>(form, column), field.asString());
        break;
    case Encoding::YesNo:
    case Encoding::ItemIndex:
        // Both encodings accept a combo box or a radio group; the combo box is tried first.
        if (TComboBox* box = controlIf<TComboBox>(form, column))
            loadItemIndex(*box, field.asInteger());
        else
            loadItemIndex(control<TRadioGroup>(form, column), field.asInteger());
        break;
    case Encoding::InvertedCheck:
        loadInvertedCheck(control<TCheckBox>(form, column), field.asInteger());
        break;
    case Encoding::SpinNumber:
        loadSpinNumber(control<TSpinEdit>(form, column), field.asInteger());
        break;
    case Encoding::TextLookup:
        if (TComboBox* box = controlIf<TComboBox>(form, column))
            loadTextLookup(*box, field.asString());
        else
            loadTextLookup(control<TRadioGroup>(form, column), field.asString());
        break;
    case Encoding::NumberText:
        loadNumberText(control<TEdit>(form, column), field.asInteger());
        break;
    case Encoding::NumberAsText:
        loadNumberText(control<TEdit>(form, column), field.asString());
        break;
    case Encoding::MemoText:
        loadMemoText(control<TMemo>(form, column), field.asString());
        break;
    case Encoding::FlagString:
        loadFlagString(control<TCheckListBox>(form, column), field.asString());
        break;
    case Encoding::PriceLimit: {
        // Read as a number first: a text column that holds no number stops here.
        const int limit = field.asInteger();
        // A negative limit passes an empty text: "15" gives 15 and "15", while "-1" gives -1 and
        // an empty text.
        loadPriceLimit(control<TCheckBox>(form, column), priceLimitEdit(form), limit,
                       limit >= 0 ? field.asString() : QString());
        break;
    }
    }
}

void saveColumn(TForm1& form, const Column& column, db::Query& row)
{
    // saveName may differ from loadName in letter case, as QT_MESA does for Qt_mesa.
    db::Field field = row.field(QString::fromLatin1(column.saveName));
    switch (column.encoding) {
    case Encoding::Text:
        field.setAsString(saveText(control<TEdit>(form, column)));
        break;
    case Encoding::YesNo:
    case Encoding::ItemIndex:
        if (TComboBox* box = controlIf<TComboBox>(form, column))
            field.setAsInteger(saveItemIndex(*box));
        else
            field.setAsInteger(saveItemIndex(control<TRadioGroup>(form, column)));
        break;
    case Encoding::InvertedCheck:
        field.setAsInteger(saveInvertedCheck(control<TCheckBox>(form, column)));
        break;
    case Encoding::SpinNumber:
        field.setAsInteger(saveSpinNumber(control<TSpinEdit>(form, column)));
        break;
    case Encoding::TextLookup:
        if (TComboBox* box = controlIf<TComboBox>(form, column))
            field.setAsString(saveTextLookup(*box));
        else
            field.setAsString(saveTextLookup(control<TRadioGroup>(form, column)));
        break;
    case Encoding::NumberText:
    // Both are written as integers, though NumberAsText is loaded from the field's text.
    case Encoding::NumberAsText:
        field.setAsInteger(saveNumberText(control<TEdit>(form, column)));
        break;
    case Encoding::MemoText:
        field.setAsString(saveMemoText(control<TMemo>(form, column)));
        break;
    case Encoding::FlagString:
        field.setAsString(saveFlagString(control<TCheckListBox>(form, column)));
        break;
    case Encoding::PriceLimit:
        // Only the edit box's text is written; the check box is not read here.
        field.setAsString(savePriceLimit(priceLimitEdit(form)));
        break;
    }
}

} // namespace store
