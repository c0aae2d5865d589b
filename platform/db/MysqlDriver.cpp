#include "platform/db/MysqlDriver.h"

namespace db {

namespace {

// The MySQL client's column type codes, as QMYSQL reports them in
// QSqlField::typeID().
constexpr int MysqlDecimal = 0;
constexpr int MysqlFloat = 4;
constexpr int MysqlDouble = 5;
constexpr int MysqlTinyBlob = 249;
constexpr int MysqlBlob = 252;
constexpr int MysqlNewDecimal = 246;

// The server's error numbers for a lock not granted.
constexpr int LockWaitTimeout = 1205;
constexpr int LockDeadlock = 1213;

// The client's error for a link that fell after a request was sent, before
// its answer came (CR_SERVER_LOST). An answer of the server itself, such as
// ER_CONNECTION_KILLED (1927), or a request that could not be sent
// (CR_SERVER_GONE_ERROR, 2006), leaves no doubt: the server never took it.
constexpr int ServerLost = 2013;

// utf8mb4: the client gives text lengths in bytes, up to four per character.
constexpr int BytesPerCharacter = 4;

// A server that swallows the connection attempt would otherwise freeze the
// window for the system's TCP time-out (over two minutes on Linux).
// A caller that cannot wait that long (a check across a fleet) gives its own
// bound in the ConnectTimeout parameter.
constexpr int DefaultConnectSeconds = 20;

} // namespace

MysqlDriver::MysqlDriver() : QtSqlDriver(QStringLiteral("QMYSQL"))
{}

void MysqlDriver::open(const QStringList& params)
{
    openDatabase([&](QSqlDatabase& db) {
        db.setHostName(paramValue(params, QStringLiteral("Server")));
        db.setDatabaseName(paramValue(params, QStringLiteral("Database")));
        db.setUserName(paramValue(params, QStringLiteral("User_Name")));
        db.setPassword(paramValue(params, QStringLiteral("Password")));
        bool ok = false;
        const int port = paramValue(params, QStringLiteral("Port")).trimmed().toInt(&ok);
        if (ok && port > 0)
            db.setPort(port);
        // CLIENT_FOUND_ROWS: an update counts the rows it matched, not only
        // those it changed, so that posting an unchanged row is not taken for a
        // lost one.
        const int seconds = paramValue(params, QStringLiteral("ConnectTimeout")).trimmed().toInt(&ok);
        db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS;MYSQL_OPT_CONNECT_TIMEOUT=%1")
                                 .arg(ok && seconds > 0 ? seconds : DefaultConnectSeconds));
    });
    try {
        execute(QStringLiteral("SET NAMES utf8mb4"));
    } catch (...) {
        close();
        throw;
    }
}

ColumnInfo MysqlDriver::describe(const QSqlField& field) const
{
    ColumnInfo column = QtSqlDriver::describe(field);
    const int type = field.typeID();
    if (type == MysqlDecimal || type == MysqlNewDecimal) {
        column.kind = ColumnKind::Numeric;
        column.scale = qMax(0, field.precision());
    } else if (type == MysqlFloat || type == MysqlDouble) {
        column.kind = ColumnKind::Float;
    } else if (type >= MysqlTinyBlob && type <= MysqlBlob) {
        if (column.kind == ColumnKind::Text)
            column.kind = ColumnKind::TextBlob;
        column.blob = true;
        column.length = 0;
    }
    if (column.kind == ColumnKind::Text)
        column.length /= BytesPerCharacter;
    return column;
}

QString MysqlDriver::insertDefaultsSql(const QString& quotedTable) const
{
    return QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quotedTable);
}

bool MysqlDriver::isLockConflict(const QSqlError& error) const
{
    bool ok = false;
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    return ok && (code == LockWaitTimeout || code == LockDeadlock);
}

bool MysqlDriver::isCommitOutcomeUnknown(const QSqlError& error) const
{
    bool ok = false;
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    return ok && code == ServerLost;
}

} // namespace db
