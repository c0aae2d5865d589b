/*
 * Gives tests a Qt MySQL connection of their own to the loopback test database under a fixed
 * connection name, and the parameter lines the code under test uses to reach the same database.
 * exec and scalar both go through admin(). It reuses the named connection while that is open and
 * otherwise creates it again, throwing pdv::Error with the server's message when it cannot
 * connect.
 */
#include "support/MariaDbTestDb.h"

#include "core/Error.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace MariaDbTestDb {

namespace {
const QString AdminConnection = QStringLiteral("pdv-test-mariadb-admin");
}

QString host()
{
    return QStringLiteral("127.0.0.1");
}

QString database()
{
    return QStringLiteral("pdv_retaguarda");
}

QString user()
{
    return QStringLiteral("rivuviz_web");
}

QString password()
{
    return QStringLiteral("Qorn@50326917");
}

QStringList params()
{
    return {QStringLiteral("DriverID=MYSQL"), QStringLiteral("Database=") + database(),
            QStringLiteral("Server=") + host(), QStringLiteral("User_Name=") + user(),
            QStringLiteral("Password=") + password()};
}

QSqlDatabase admin()
{
    if (QSqlDatabase::contains(AdminConnection)) {
        QSqlDatabase db = QSqlDatabase::database(AdminConnection);
        if (db.isOpen())
            return db;
    }
    // Adding a connection under a name that already exists replaces the old connection of that
    // name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), AdminConnection);
    db.setHostName(host());
    db.setDatabaseName(database());
    db.setUserName(user());
    db.setPassword(password());
    if (!db.open())
        throw pdv::Error(
            QStringLiteral("MariaDB de teste em %1 indisponível (rode scripts/test.sh, que o inicia): %2")
                .arg(host(), db.lastError().text()));
    // The session character set is utf8mb4, so four-byte characters pass between the test and the
    // server unchanged.
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return db;
}

void exec(const QString& sql)
{
    QSqlQuery query(admin());
    // The failing SQL is appended in brackets to the server's error text.
    if (!query.exec(sql))
        throw pdv::Error(query.lastError().text() + QStringLiteral(" [") + sql + u']');
}

QVariant scalar(const QString& sql)
{
    QSqlQuery query(admin());
    if (!query.exec(sql))
        throw pdv::Error(query.lastError().text() + QStringLiteral(" [") + sql + u']');
    // A query that returns no row gives an invalid QVariant, not an error.
    return query.next() ? query.value(0) : QVariant();
}

QString uniqueTable(const QString& prefix)
{
    // The process id keeps concurrent test processes apart: prefix "T" in process 4321 gives
    // "T_4321".
    return QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
}

} // namespace MariaDbTestDb
