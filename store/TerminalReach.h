#pragma once

#include "store/ConnectionChain.h"
#include "store/ConnectionProfiles.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace store {

// Which places a command line may try: the window's whole chain, or one mode
// pinned by the technician.
enum class ModeChoice { Chain, FirebirdOnly, SqlServerOnly };

// The database a connection reached.
struct ReachedDatabase
{
    ConnectionMode mode = SqlServerMode;
    QString server;   // host, or host\instance for SQL Server
    QString database; // the database's name (SQL Server) or path (Firebird)
};

// Opens the terminal database through the stages `choice` allows, in the
// chain's order, and says which one answered. When none does, raises one
// Portuguese text that names each stage tried and its outcome, the usual causes
// on a Firebird server, and last the client's own text.
ReachedDatabase reachTerminal(db::Connection& connection, const ConnectionProfiles& profiles,
                              ModeChoice choice);

// "Firebird em localhost (porta 3050), banco C:\...\DATPDV.FDB", or
// "SQL Server LOCALHOST\SQLEXPRESS, banco DATPDV".
QString describeDatabase(const ReachedDatabase& reached);

// The lines a technician needs when the Firebird stage fails: where the program
// looked, and what usually keeps a Linux till's server from answering there.
QStringList firebirdHints(const Profile& firebird);

} // namespace store
