#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The MariaDB server on loopback that scripts/lib/mariadb.sh starts: the
// back-office account and its test database. A server that does not answer
// fails the test: it is never skipped.
namespace MariaDbTestDb {

QString host();     // 127.0.0.1
QString database(); // pdv_retaguarda
QString user();
QString password();

// "MYSQL" parameter lines for the test database.
QStringList params();

// A Qt connection of the test's own, apart from the code under test, to set up
// tables and look at what was written. Raises pdv::Error with the server's
// text when it cannot connect.
QSqlDatabase admin();
// Runs statements; raises pdv::Error with the server's text on failure.
void exec(const QString& sql);
// The first column of the first row of a query (an invalid QVariant if none).
QVariant scalar(const QString& sql);

// A table name no other test run uses at the same time: <prefix>_<pid>.
QString uniqueTable(const QString& prefix);

} // namespace MariaDbTestDb
