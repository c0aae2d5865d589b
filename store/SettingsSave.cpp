#include "store/SettingsSave.h"

#include "app/UPrincipal.h"
#include "store/ConnectionChain.h"
#include "store/SettingsBinding.h"
#include "store/SettingsCatalogue.h"

namespace store {

void saveSettings(TForm1& form)
{
    db::Query& row = *form.qr_config;
    row.close();
    row.clearSql();
    row.addSqlLine(form.rg_modo_conexao->itemIndex() == FirebirdMode
                       ? QStringLiteral("Select first 1 * from parametros")
                       : QStringLiteral("Select top 1 * from parametros"));
    row.open();
    row.edit();
    for (const QString& name : saveOrder())
        saveColumn(form, column(name), row);
    row.post();
}

} // namespace store
