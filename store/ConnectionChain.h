#pragma once

#include "store/ConnectionProfiles.h"

#include <functional>

namespace db {
class Connection;
}

namespace store {

// Connection modes, as the window's mode selector numbers them.
enum ConnectionMode : int { SqlServerMode = 0, FirebirdMode = 1 };

// Told the mode the chain ended in; the window selects it, which may run the
// mode switch (and with it a whole reload) before the chain returns.
using SelectMode = std::function<void(ConnectionMode)>;

// How a stage opens the connection once its profile is set: db::Connection::open
// unless the chain runs ahead of the window (ConnectionAhead).
using OpenStage = std::function<void(db::Connection&)>;

// Opens the terminal database for the mode now selected (`selected`, -1 when
// none): Firebird alone, or the SQL Server named instance, then SQL Server
// Express, then Firebird. The first two stages fail silently. Each success
// reports its mode through `selectMode`; a Firebird failure is raised to the
// caller.
void connectTerminal(db::Connection& connection, int selected, const ConnectionProfiles& profiles,
                     const SelectMode& selectMode, const OpenStage& open = {});

} // namespace store
