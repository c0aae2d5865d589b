#include "ui/SettingsLoad.h"

#include "store/SettingsCatalogue.h"
#include "store/SettingsLoad.h"
#include "ui/Form1Controls.h"
#include "ui/PageRules.h"
#include "ui/SettingsBinding.h"

#include <cstring>

namespace ui {

store::SettingsRow loadSettings(Form1Controls& controls, db::Query& settings, db::Query& paymentMethods)
{
    store::SettingsRow row = store::readSettingsRow(settings);
    applyOperatingMode(*controls.PG, row.field(QStringLiteral("NFCE_SAT")).asInteger());

    const QStringList methods = store::readPaymentMethods(paymentMethods);

    for (const QString& name : store::loadOrder()) {
        const store::Column& column = store::column(name);
        // The payment methods of this database replace the list's items just
        // before their flags are read.
        if (std::strcmp(column.controlName, "chklstformas") == 0)
            controls.chklstformas->setItems(methods);
        loadColumn(controls, column, row);
    }
    return row;
}

} // namespace ui
