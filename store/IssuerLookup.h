#pragma once

#include <QString>

class QLineEdit;

namespace db {
class Query;
}

namespace store {

// Shows the name ("filial") of the issuer whose code is `code`, exactly as typed,
// in `name`; a code that matches no issuer empties it. The query is left open.
// A database failure is raised before `name` changes.
void lookupIssuer(db::Query& issuers, const QString& code, QLineEdit& name);

} // namespace store
