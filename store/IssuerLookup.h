#pragma once

#include <QString>

namespace db {
class Query;
}

namespace store {

// The name ("filial") of the issuer whose code is `code`, exactly as typed; empty
// when no issuer has that code. The query is left open. A database failure is
// raised.
QString lookupIssuer(db::Query& issuers, const QString& code);

} // namespace store
