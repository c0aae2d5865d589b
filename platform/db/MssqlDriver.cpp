/*
 * Connects to SQL Server through QODBC and the FreeTDS ODBC driver. A profile's Server text is
 * split into host, instance and port by parseMssqlServer, and portOf resolves any missing port.
 * mssqlConnectionString builds the ODBC string from the parameter lines and the first FreeTDS
 * library found. After connecting, open sets a lock time-out. describeColumn and isLockError map
 * QODBC's type codes and SQL Server's error numbers onto the program's column kinds and lock
 * failures.
 */
#include "platform/db/MssqlDriver.h"

#include <QFileInfo>
#include <algorithm>

namespace db {

namespace {

constexpr quint16 DefaultInstancePort = 1433;

// ODBC's SQL type codes, as QODBC reports them in QSqlField::typeID().
constexpr int SqlChar = 1;
constexpr int SqlWChar = -8;
constexpr int SqlNumeric = 2;
constexpr int SqlDecimal = 3;
constexpr int SqlFloat = 6;
constexpr int SqlReal = 7;
constexpr int SqlDouble = 8;
constexpr int SqlLongVarChar = -1;
constexpr int SqlWLongVarChar = -10;
constexpr int SqlBit = -7;
constexpr int SqlLongVarBinary = -4;

// SQL Server's error numbers, as QODBC gives them in nativeErrorCode().
constexpr int LockRequestTimedOut = 1222;
constexpr int DeadlockVictim = 1205;

bool isYes(const QString& value)
{
    return value.trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// An attribute value as ODBC connection strings take it: braced (with '}'
// doubled) when it holds a character that would end or open an attribute.
QString odbcValue(const QString& value)
{
    // A value with surrounding spaces or any of ";{}=" is braced: "a;b" becomes "{a;b}", and "x}y"
    // becomes "{x}}y}".
    static const QString special = QStringLiteral(";{}=");
    const bool needsBraces =
        value != value.trimmed() ||
        std::any_of(value.cbegin(), value.cend(), [](QChar c) { return special.contains(c); });
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

} // namespace

MssqlServer parseMssqlServer(const QString& server)
{
    MssqlServer target;
    QString rest = server.trimmed();
    // The last comma is taken, so "srv\SQLEXPRESS,1500" gives port 1500, host "srv" and instance
    // "SQLEXPRESS".
    const qsizetype comma = rest.lastIndexOf(u',');
    if (comma >= 0) {
        bool ok = false;
        const uint port = rest.mid(comma + 1).trimmed().toUInt(&ok);
        // A port that is not a number, or lies outside 1 to 65535, is ignored, but the text after
        // the comma is still dropped.
        if (ok && port >= 1 && port <= 0xFFFF)
            target.port = quint16(port);
        rest = rest.left(comma);
    }
    const qsizetype slash = rest.indexOf(u'\\');
    target.host = (slash < 0 ? rest : rest.left(slash)).trimmed();
    if (slash >= 0)
        target.instance = rest.mid(slash + 1).trimmed();
    // SQL Server's own names for this machine.
    if (target.host.isEmpty() || target.host == QLatin1String(".") ||
        target.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        target.host = QStringLiteral("localhost");
    return target;
}

QString freeTdsOdbcDriver()
{
    QStringList candidates;
#ifdef PDV_TDSODBC_PATH
    candidates << QStringLiteral(PDV_TDSODBC_PATH);
#endif
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")
               << QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so")
               << QStringLiteral("/usr/lib/odbc/libtdsodbc.so") << QStringLiteral("/usr/lib64/libtdsodbc.so");
    // The first path that exists wins, with a build-time path tried before the usual Linux
    // locations.
    for (const QString& path : std::as_const(candidates)) {
        if (QFileInfo::exists(path))
            return path;
    }
    return QStringLiteral("FreeTDS");
}

QString mssqlConnectionString(const QStringList& params, const QString& host, quint16 port,
                              const QString& odbcDriver)
{
    QStringList parts;
    // For example, "Driver=...;Server=srv;Port=1433;Database=X;UID=u;PWD=p;ClientCharset=UTF-8",
    // with empty parameters left out.
    parts << QStringLiteral("Driver=") + odbcValue(odbcDriver);
    parts << QStringLiteral("Server=") + odbcValue(host);
    parts << QStringLiteral("Port=%1").arg(port);
    const QString database = paramValue(params, QStringLiteral("Database"));
    if (!database.isEmpty())
        parts << QStringLiteral("Database=") + odbcValue(database);
    // Under OSAuthent, any User_Name and Password in the profile are not sent.
    if (isYes(paramValue(params, QStringLiteral("OSAuthent")))) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        const QString user = paramValue(params, QStringLiteral("User_Name"));
        const QString password = paramValue(params, QStringLiteral("Password"));
        if (!user.isEmpty())
            parts << QStringLiteral("UID=") + odbcValue(user);
        if (!password.isEmpty())
            parts << QStringLiteral("PWD=") + odbcValue(password);
    }
    if (isYes(paramValue(params, QStringLiteral("MARS"))))
        parts << QStringLiteral("MARS_Connection=Yes");
    // Texts travel as UTF-16 through QODBC's wide calls; UTF-8 for the rest
    // keeps accents intact whatever the machine's locale.
    parts << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(u';');
}

MssqlDriver::MssqlDriver(quint16 browserPort)
    : QtSqlDriver(QStringLiteral("QODBC")), m_browserPort(browserPort)
{}

quint16 MssqlDriver::portOf(const MssqlServer& server) const
{
    // An explicit port wins, then the Browser's answer for a named instance, then 1433.
    if (server.port)
        return *server.port;
    if (!server.instance.isEmpty())
        return sqlbrowser::resolveInstancePort(server.host, server.instance, m_browserPort);
    return DefaultInstancePort;
}

bool MssqlDriver::openAhead(const QStringList& params)
{
    // Only resolves the port, so a Browser failure surfaces here; the port itself is discarded.
    portOf(parseMssqlServer(paramValue(params, QStringLiteral("Server"))));
    return false;
}

void MssqlDriver::open(const QStringList& params)
{
    const MssqlServer server = parseMssqlServer(paramValue(params, QStringLiteral("Server")));
    const quint16 port = portOf(server);
    const QString connection = mssqlConnectionString(params, server.host, port, freeTdsOdbcDriver());
    // QODBC takes the full connection string as the database name.
    openDatabase([&](QSqlDatabase& db) { db.setDatabaseName(connection); });
    // SQL Server waits for a locked row without end by default, which would
    // freeze the window; give up after as long as the Firebird path does.
    execute(QStringLiteral("SET LOCK_TIMEOUT 5000"));
}

ColumnInfo MssqlDriver::describeColumn(const QSqlField& field)
{
    ColumnInfo column = describeByQtType(field);
    switch (field.typeID()) {
    case SqlChar:
    case SqlWChar:
        // CHAR and NCHAR count as fixed only when the Qt description made them Text.
        column.fixed = column.kind == ColumnKind::Text;
        break;
    case SqlNumeric:
    case SqlDecimal:
        column.kind = ColumnKind::Numeric;
        // The scale is read from field.precision() and never goes below 0.
        column.scale = qMax(0, field.precision());
        break;
    case SqlFloat:
    case SqlReal:
    case SqlDouble:
        column.kind = ColumnKind::Float;
        break;
    case SqlLongVarChar:
    case SqlWLongVarChar:
        column.kind = ColumnKind::TextBlob;
        column.blob = true;
        column.length = 0;
        break;
    // Long binary keeps the kind that describeByQtType gave it and is only flagged as a BLOB.
    case SqlLongVarBinary:
        column.blob = true;
        break;
    case SqlBit:
        column.kind = ColumnKind::Boolean;
        break;
    default:
        break;
    }
    return column;
}

bool MssqlDriver::isLockError(const QSqlError& error)
{
    bool ok = false;
    // A code that is not numeric gives false.
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    return ok && (code == LockRequestTimedOut || code == DeadlockVictim);
}

} // namespace db
