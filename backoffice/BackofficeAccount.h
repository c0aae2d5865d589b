#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace backoffice {

// The back-office account: the same on every terminal, neither editable nor
// stored with the settings.
inline const QString UserName = QStringLiteral("rivuviz_web");
inline const QString Password = QStringLiteral("Qorn@50326917");

// Opens `connection` on the back-office MySQL database named by the texts as
// typed (spaces kept, an empty text passed as empty). `connectSeconds` bounds
// the wait for a server that does not answer; 0 keeps the client's own bound.
// Raises the client's error.
inline void openBackoffice(db::Connection& connection, const QString& server, const QString& database,
                           int connectSeconds = 0)
{
    connection.close();
    connection.clearParams();
    connection.setParam(QStringLiteral("DriverID"), QStringLiteral("MYSQL"));
    connection.setParam(QStringLiteral("Database"), database);
    connection.setParam(QStringLiteral("Server"), server);
    connection.setParam(QStringLiteral("User_Name"), UserName);
    connection.setParam(QStringLiteral("Password"), Password);
    if (connectSeconds > 0)
        connection.setParam(QStringLiteral("ConnectTimeout"), QString::number(connectSeconds));
    connection.open();
}

} // namespace backoffice
