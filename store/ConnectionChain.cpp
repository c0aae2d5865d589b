#include "store/ConnectionChain.h"

#include "platform/db/Connection.h"

namespace store {

namespace {

void setProfile(db::Connection& connection, const Profile& profile)
{
    connection.clearParams();
    for (const auto& [name, value] : profile)
        connection.setParam(name, value);
}

// A SQL Server stage: any failure is discarded and the chain goes on.
bool trySqlServerStage(db::Connection& connection, const Profile& profile, const SelectMode& selectMode)
{
    try {
        setProfile(connection, profile);
        connection.open();
        selectMode(SqlServerMode);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void connectTerminal(db::Connection& connection, int selected, const ConnectionProfiles& profiles,
                     const SelectMode& selectMode)
{
    if (selected != SqlServerMode) {
        connection.close();
        setProfile(connection, profiles.firebird);
        connection.open();
        selectMode(FirebirdMode);
        return;
    }
    if (trySqlServerStage(connection, profiles.namedInstance, selectMode))
        return;
    if (trySqlServerStage(connection, profiles.express, selectMode))
        return;
    setProfile(connection, profiles.firebird);
    connection.open();
    selectMode(FirebirdMode); // the window's mode switch runs a nested reload
}

} // namespace store
