#pragma once

#include <QString>

namespace db {
class Query;
}

namespace store {

struct IssuerFacts;

// The name ("filial") of the issuer whose code is `code`, exactly as typed; empty
// when no issuer has that code. The query is left open. A database failure is
// raised.
QString lookupIssuer(db::Query& issuers, const QString& code);

// What the checks need to know of the issuer whose code is `code`: whether a row
// has it and, where table `emitente` has a `cnpj` column, its CNPJ. A database
// failure is kept in the facts, not raised: the other checks still run.
IssuerFacts readIssuerFacts(db::Query& issuers, const QString& code);

} // namespace store
