#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace store {

// A connection profile: parameter names and values, set in this order.
using Profile = QList<QPair<QString, QString>>;

// The terminal database's three places, tried in this order in SQL Server mode.
struct ConnectionProfiles
{
    Profile namedInstance;
    Profile express;
    Profile firebird;
};

// The profiles of the program; where the terminal database lives is fixed.
ConnectionProfiles defaultProfiles();

// The same profiles on another machine: `host` takes the place of the local
// host in every stage, the SQL Server instances kept ("caixa2\SQLEXPRESS").
// "localhost" itself, in any letter case, leaves them as they are.
ConnectionProfiles onServer(ConnectionProfiles profiles, const QString& host);

} // namespace store
