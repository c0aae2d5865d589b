/*
 * Opens the terminal database by trying connection profiles in a fixed order. Each stage clears
 * the connection's parameters, sets one profile, opens through the given stage or the connection's
 * own open, and then reports its mode. The two SQL Server stages swallow any exception, so the
 * chain falls through to the next stage. The Firebird stage lets its failure reach the caller.
 */
#include "store/ConnectionChain.h"

#include "platform/db/Connection.h"

namespace store {

namespace {

void setProfile(db::Connection& connection, const Profile& profile)
{
    // Cleared first so that a line only an earlier profile has (MARS in the default named
    // instance) does not stay set in the next stage.
    connection.clearParams();
    for (const auto& [name, value] : profile)
        connection.setParam(name, value);
}

void openStage(db::Connection& connection, const OpenStage& open)
{
    if (open)
        open(connection);
    else
        connection.open();
}

// A SQL Server stage: any failure is discarded and the chain goes on.
bool trySqlServerStage(db::Connection& connection, const Profile& profile, const SelectMode& selectMode,
                       const OpenStage& open)
{
    try {
        setProfile(connection, profile);
        openStage(connection, open);
        // selectMode runs inside the try, so an exception thrown while selecting the mode also
        // counts as a failed stage, and the chain moves on.
        selectMode(SqlServerMode);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void connectTerminal(db::Connection& connection, int selected, const ConnectionProfiles& profiles,
                     const SelectMode& selectMode, const OpenStage& open)
{
    // Any value other than SqlServerMode, including -1 for none selected, goes straight to
    // Firebird alone.
    if (selected != SqlServerMode) {
        connection.close();
        setProfile(connection, profiles.firebird);
        openStage(connection, open);
        selectMode(FirebirdMode);
        return;
    }
    if (trySqlServerStage(connection, profiles.namedInstance, selectMode, open))
        return;
    if (trySqlServerStage(connection, profiles.express, selectMode, open))
        return;
    // Unguarded: a Firebird failure propagates out of connectTerminal, and selectMode is not
    // called for it.
    setProfile(connection, profiles.firebird);
    openStage(connection, open);
    selectMode(FirebirdMode); // the window's mode switch runs a nested reload
}

} // namespace store
