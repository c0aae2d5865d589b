#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace backoffice {

// The back-office account: the same on every terminal, neither editable nor
// stored with the settings.
inline const QString UserName = QStringLiteral("rivuviz_web");
inline const QString Password = QStringLiteral("Qorn@50326917");

// Opens `connection` on the back-office MySQL database named by the texts as
// typed (spaces kept, an empty text passed as empty). `connectSeconds` bounds
// the wait for a server that does not answer; 0 keeps the client's own bound.
// Raises the client's error.
void openBackoffice(db::Connection& connection, const QString& server, const QString& database,
                    int connectSeconds = 0);

} // namespace backoffice
