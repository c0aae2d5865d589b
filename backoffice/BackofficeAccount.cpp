/*
 * Reopens a given connection on the back-office MySQL database with the fixed account.
 */
#include "backoffice/BackofficeAccount.h"

#include "platform/db/Connection.h"

namespace backoffice {

void openBackoffice(db::Connection& connection, const QString& server, const QString& database,
                    int connectSeconds)
{
    // Closing and clearing first drops any earlier parameters, such as another driver's, before
    // the MySQL ones are set.
    connection.close();
    connection.clearParams();
    connection.setParam(QStringLiteral("DriverID"), QStringLiteral("MYSQL"));
    connection.setParam(QStringLiteral("Database"), database);
    connection.setParam(QStringLiteral("Server"), server);
    connection.setParam(QStringLiteral("User_Name"), UserName);
    connection.setParam(QStringLiteral("Password"), Password);
    // A zero or negative bound sets no timeout parameter.
    if (connectSeconds > 0)
        connection.setParam(QStringLiteral("ConnectTimeout"), QString::number(connectSeconds));
    connection.open();
}

} // namespace backoffice
