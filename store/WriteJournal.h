#pragma once

#include <QString>
#include <QStringList>

// Every write of the settings row (Salvar in the window, importar, a copy
// restored with importar) leaves one entry in the system log, ident
// "pdvconfig": who (the user, and SUDO_USER), the command, the database, the
// names of the columns it changed, the outcome and the copy taken before it.
// Never a value: the copy holds them, and some are secrets. Reading commands
// log nothing.
namespace db {
class TransactionScope;
}

namespace store::journal {

enum class Outcome {
    Written, // "gravado": the database took the commit
    Refused, // "recusado": the database refused it; nothing was written
    Unknown, // "incerto": the commit was asked and never answered
};

// What the entries of this process say of where they come from: set by the
// command or the window before it writes.
void setSource(const QString& command, const QString& database);

// The write about to be committed changes these columns; `copied`: a copy of
// the row was kept before it (the newest of keepCopy()). The write's code
// calls it right before its commit, and settle() right after.
void pending(const QStringList& columns, bool copied);

// Logs the pending write with its outcome and forgets it; nothing when no
// write is pending (it was settled already). Safe from any thread, for a
// thread that ends the process while a commit hangs.
void settle(Outcome outcome);

// Commits `transaction` and logs its outcome: pending(), the commit, settle().
void commit(db::TransactionScope& transaction, const QStringList& columns, bool copied);

// The entry's text, as the system log receives it.
QString entryText(Outcome outcome, const QStringList& columns, const QString& copy);

} // namespace store::journal
