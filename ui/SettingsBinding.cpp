/*
 * Moves one settings column between the stored row and its window control, choosing the control
 * type and the conversion from the column's encoding. Controls are found by object name anywhere
 * under the page control PG, so a control outside PG is never found. controlIf gives null for a
 * missing or differently typed control, while control throws naming both the control and the
 * column. Encodings that combo boxes and radio groups share try the combo box first and fall back
 * to the radio group. The price limit pairs the column's check box with the separate edtlimpreco
 * edit.
 */
#include "ui/SettingsBinding.h"

#include "core/Error.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsRow.h"
#include "ui/Encodings.h"
#include "ui/Form1Controls.h"

namespace ui {

namespace {

using store::Column;
using store::Encoding;

template <class Control> Control* controlIf(const Form1Controls& controls, const Column& column)
{
    return dynamic_cast<Control*>(controlOf(controls, column));
}

// The error names the control and the column's load name, so a catalogue entry whose control is
// absent or of another type fails on the first load or save of that column.
template <class Control> Control& control(const Form1Controls& controls, const Column& column)
{
    if (Control* found = controlIf<Control>(controls, column))
        return *found;
    throw pdv::Error(QStringLiteral("A janela não tem o controle %1 da coluna %2.")
                         .arg(QString::fromUtf8(column.controlName), QString::fromLatin1(column.loadName)));
}

TEdit& priceLimitEdit(const Form1Controls& controls)
{
    if (!controls.edtlimpreco)
        throw pdv::Error(QStringLiteral("A janela não tem o controle edtlimpreco da coluna LIMITE_PRECO."));
    return *controls.edtlimpreco;
}

} // namespace

QWidget* controlOf(const Form1Controls& controls, const Column& column)
{
    // Without PG every lookup yields null, and control then throws for each column.
    if (!controls.PG)
        return nullptr;
    return controls.PG->findChild<QWidget*>(QString::fromUtf8(column.controlName));
}

void loadColumn(Form1Controls& controls, const Column& column, const store::SettingsRow& row)
{
    // The field is read before the encoding is looked at, so a missing column raises before any
    // control is checked.
    const store::StoredValue field = row.field(QString::fromLatin1(column.loadName));
    switch (column.encoding) {
    case Encoding::Text:
        loadText(control<TEdit>(controls, column), field.asString());
        break;
    case Encoding::YesNo:
    case Encoding::ItemIndex:
        if (TComboBox* box = controlIf<TComboBox>(controls, column))
            loadItemIndex(*box, field.asInteger());
        else
            loadItemIndex(control<TRadioGroup>(controls, column), field.asInteger());
        break;
    case Encoding::InvertedCheck:
        loadInvertedCheck(control<TCheckBox>(controls, column), field.asInteger());
        break;
    case Encoding::SpinNumber:
        loadSpinNumber(control<TSpinEdit>(controls, column), field.asInteger());
        break;
    case Encoding::TextLookup:
        if (TComboBox* box = controlIf<TComboBox>(controls, column))
            loadTextLookup(*box, field.asString());
        else
            loadTextLookup(control<TRadioGroup>(controls, column), field.asString());
        break;
    case Encoding::NumberText:
        loadNumberText(control<TEdit>(controls, column), field.asInteger());
        break;
    case Encoding::NumberAsText:
        loadNumberText(control<TEdit>(controls, column), field.asString());
        break;
    case Encoding::MemoText:
        loadMemoText(control<TMemo>(controls, column), field.asString());
        break;
    case Encoding::FlagString:
        loadFlagString(control<TCheckListBox>(controls, column), field.asString());
        break;
    case Encoding::PriceLimit: {
        // Read as a number first: a text column that holds no number stops here.
        const int limit = field.asInteger();
        // A negative limit passes an empty text, so the edit is cleared. A limit of 0 or more
        // passes the field's own text alongside the number.
        loadPriceLimit(control<TCheckBox>(controls, column), priceLimitEdit(controls), limit,
                       limit >= 0 ? field.asString() : QString());
        break;
    }
    }
}

store::ControlValue controlValue(const Form1Controls& controls, const Column& column)
{
    switch (column.encoding) {
    case Encoding::Text:
        return saveText(control<TEdit>(controls, column));
    case Encoding::YesNo:
    case Encoding::ItemIndex:
        if (TComboBox* box = controlIf<TComboBox>(controls, column))
            return saveItemIndex(*box);
        return saveItemIndex(control<TRadioGroup>(controls, column));
    case Encoding::InvertedCheck:
        return saveInvertedCheck(control<TCheckBox>(controls, column));
    case Encoding::SpinNumber:
        return saveSpinNumber(control<TSpinEdit>(controls, column));
    case Encoding::TextLookup:
        if (TComboBox* box = controlIf<TComboBox>(controls, column))
            return saveTextLookup(*box);
        return saveTextLookup(control<TRadioGroup>(controls, column));
    case Encoding::NumberText:
    // The two number encodings save through the same edit reading and differ only in how they
    // load, as an integer or as the stored text.
    case Encoding::NumberAsText:
        return saveNumberText(control<TEdit>(controls, column));
    case Encoding::MemoText:
        return saveMemoText(control<TMemo>(controls, column));
    case Encoding::FlagString:
        return saveFlagString(control<TCheckListBox>(controls, column));
    case Encoding::PriceLimit:
        // Only the edit is read, never the check box, so the saved limit is whatever text the edit
        // holds.
        return savePriceLimit(priceLimitEdit(controls));
    }
    // Reached only for an encoding value outside the listed cases, since every case above returns.
    throw pdv::Error(
        QStringLiteral("Codificação desconhecida na coluna %1.").arg(QString::fromLatin1(column.saveName)));
}

} // namespace ui
