/*
 * Reads table emitente for one issuer code through a query the caller reuses, closing and clearing
 * it first so that earlier SQL and rows never mix into this lookup.
 */
#include "store/IssuerLookup.h"

#include "core/Error.h"
#include "platform/db/Query.h"
#include "store/SettingsChecks.h"

namespace store {

QString lookupIssuer(db::Query& issuers, const QString& code)
{
    issuers.close();
    issuers.clearSql();
    issuers.addSqlLine(QStringLiteral("select codigo, filial from emitente where codigo=:cod"));
    issuers.setParamText(QStringLiteral("COD"), code);
    issuers.open();
    return issuers.eof() ? QString() : issuers.field(QStringLiteral("FILIAL")).asString();
}

IssuerFacts readIssuerFacts(db::Query& issuers, const QString& code)
{
    IssuerFacts facts;
    try {
        issuers.close();
        issuers.clearSql();
        // Every column, so that a table without `cnpj` reads as well as one with it.
        issuers.addSqlLine(QStringLiteral("select * from emitente where codigo=:cod"));
        issuers.setParamText(QStringLiteral("COD"), code);
        issuers.open();
        facts.read = true;
        facts.exists = !issuers.eof();
        for (const db::ColumnInfo& column : issuers.columns())
            if (column.name.compare(QLatin1String("CNPJ"), Qt::CaseInsensitive) == 0)
                facts.hasCnpjColumn = true;
        // Read only when a row exists and the column was found; otherwise cnpj stays empty.
        if (facts.exists && facts.hasCnpjColumn)
            facts.cnpj = issuers.field(QStringLiteral("CNPJ")).asString();
        issuers.close();
    } catch (const pdv::Error& error) {
        // The facts are reset before the message is kept, so a failure after the open never leaves
        // read or exists set beside it.
        facts = IssuerFacts();
        facts.failure = error.message();
    }
    return facts;
}

} // namespace store
