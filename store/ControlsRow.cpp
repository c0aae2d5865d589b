/*
 * Builds a one-row snapshot of the settings the window would save. It pairs each catalogue column
 * with the value its control returns, typed as an integer column or a text column.
 */
#include "store/ControlsRow.h"

#include "core/Error.h"
#include "store/SettingsCatalogue.h"

namespace store {

SettingsRow settingsRowOf(const ControlValueOf& controlValue)
{
    std::vector<db::ColumnInfo> columns;
    std::vector<db::Value> values;
    for (const Column& column : catalogue()) {
        db::ColumnInfo info;
        info.name = column.name();
        info.origin = info.name;
        // Each column names PARAMETROS as its relation and its own name as its origin.
        info.relation = QStringLiteral("PARAMETROS");
        db::Value value;
        // A control whose value getter throws pdv::Error leaves `value` as constructed, and its
        // column is recorded as text.
        try {
            const ControlValue control = controlValue(column);
            if (const int* number = std::get_if<int>(&control)) {
                info.kind = db::ColumnKind::Integer;
                value = qint64(*number);
            } else {
                info.kind = db::ColumnKind::Text;
                value = std::get<QString>(control);
            }
        } catch (const pdv::Error&) {
            info.kind = db::ColumnKind::Text; // nothing to save: checked as empty
        }
        columns.push_back(info);
        values.push_back(value);
    }
    return SettingsRow(QStringLiteral("Tela"), true, std::move(columns), std::move(values));
}

} // namespace store
