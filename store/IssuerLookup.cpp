#include "store/IssuerLookup.h"

#include "platform/db/Query.h"

#include <QLineEdit>

namespace store {

void lookupIssuer(db::Query& issuers, const QString& code, QLineEdit& name)
{
    issuers.close();
    issuers.clearSql();
    issuers.addSqlLine(QStringLiteral("select codigo, filial from emitente where codigo=:cod"));
    issuers.setParamText(QStringLiteral("COD"), code);
    issuers.open();
    name.setText(issuers.eof() ? QString() : issuers.field(QStringLiteral("FILIAL")).asString());
}

} // namespace store
