#pragma once

#include "store/ConnectionProfiles.h"

class TRadioGroup;

namespace db {
class Connection;
}

namespace store {

// Connection mode items of the window's mode selector.
enum ConnectionMode { SqlServerMode = 0, FirebirdMode = 1 };

// Opens the terminal database for the mode selected in `mode`: Firebird alone, or
// the SQL Server named instance, then SQL Server Express, then Firebird. The
// first two stages fail silently; reaching Firebird from the chain selects
// "Firebird" in `mode`, which runs the mode switch (and with it a whole reload)
// before this returns. A Firebird failure is raised to the caller.
void connectTerminal(db::Connection& connection, TRadioGroup& mode, const ConnectionProfiles& profiles);

} // namespace store
