#include "store/SettingsLoad.h"

#include "app/UPrincipal.h"
#include "store/SettingsBinding.h"
#include "store/SettingsCatalogue.h"
#include "ui/PageRules.h"

namespace store {

namespace {

QStringList readPaymentMethods(db::Query& query)
{
    QStringList names;
    query.close();
    query.clearSql();
    query.addSqlLine(QStringLiteral("select * from formas order by tipo asc"));
    query.open();
    for (query.first(); !query.eof(); query.next())
        names << query.field(QStringLiteral("forma_pgto")).asString();
    return names;
}

} // namespace

void loadSettings(TForm1& form)
{
    db::Query& settings = *form.QBuscaPara;
    settings.close();
    settings.open();
    ui::applyOperatingMode(*form.PG, settings.field(QStringLiteral("NFCE_SAT")).asInteger());

    const QStringList paymentMethods = readPaymentMethods(*form.query);

    for (const QString& name : loadOrder()) {
        const Column& c = column(name);
        // The payment methods of this database replace the list's items just
        // before their flags are read.
        if (c.control == ControlField(&TForm1::chklstformas))
            form.chklstformas->setItems(paymentMethods);
        loadColumn(form, c, settings);
    }
}

} // namespace store
