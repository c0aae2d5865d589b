#include "store/ConnectionChain.h"

#include "platform/db/Connection.h"
#include "platform/widgets/TRadioGroup.h"

namespace store {

namespace {

void setProfile(db::Connection& connection, const Profile& profile)
{
    connection.clearParams();
    for (const auto& [name, value] : profile)
        connection.setParam(name, value);
}

// A SQL Server stage: any failure is discarded and the chain goes on.
bool trySqlServerStage(db::Connection& connection, TRadioGroup& mode, const Profile& profile)
{
    try {
        setProfile(connection, profile);
        connection.open();
        mode.setItemIndex(SqlServerMode);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void connectTerminal(db::Connection& connection, TRadioGroup& mode, const ConnectionProfiles& profiles)
{
    if (mode.itemIndex() != SqlServerMode) {
        connection.close();
        setProfile(connection, profiles.firebird);
        connection.open();
        mode.setItemIndex(FirebirdMode);
        return;
    }
    if (trySqlServerStage(connection, mode, profiles.namedInstance))
        return;
    if (trySqlServerStage(connection, mode, profiles.express))
        return;
    setProfile(connection, profiles.firebird);
    connection.open();
    mode.setItemIndex(FirebirdMode); // runs the mode switch and a nested reload
}

} // namespace store
