/*
 * Reads, through queries the caller owns and leaves open, the settings row afresh and the
 * payment-method names of table formas.
 */
#include "store/SettingsLoad.h"

#include "platform/db/Query.h"

namespace store {

SettingsRow readSettingsRow(db::Query& settings)
{
    settings.close();
    settings.open();
    return SettingsRow::fromQuery(settings);
}

QStringList readPaymentMethods(db::Query& query)
{
    QStringList names;
    query.close();
    query.clearSql();
    query.addSqlLine(QStringLiteral("select * from formas order by tipo asc"));
    query.open();
    // An empty table gives an empty list.
    for (query.first(); !query.eof(); query.next())
        names << query.field(QStringLiteral("forma_pgto")).asString();
    return names;
}

} // namespace store
