#include "store/IssuerLookup.h"

#include "platform/db/Query.h"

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

} // namespace store
