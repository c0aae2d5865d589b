#pragma once

#include "platform/db/QtSqlDriver.h"
#include "platform/db/SqlServerBrowser.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// Where a profile's "Server" leads: "host\INSTANCE" (port asked of the SQL
// Server Browser), "host,port", or a bare host (the default instance's port).
struct MssqlServer
{
    QString host;
    QString instance;
    std::optional<quint16> port;
};
MssqlServer parseMssqlServer(const QString& server);

// The FreeTDS ODBC driver as unixODBC loads it: the library's path when it is
// found, so that no odbcinst.ini entry is needed, else its registered name.
QString freeTdsOdbcDriver();

// The ODBC connection string FreeTDS gets for a profile's parameter lines once
// the server's TCP port is known. "OSAuthent=Yes" is Windows (Kerberos)
// authentication, under which no user name or password is sent; "MARS=Yes"
// allows several active result sets.
QString mssqlConnectionString(const QStringList& params, const QString& host, quint16 port,
                              const QString& odbcDriver);

// "MSSQL": SQL Server through Qt's QODBC over the FreeTDS ODBC driver.
class MssqlDriver final : public QtSqlDriver
{
public:
    explicit MssqlDriver(quint16 browserPort = sqlbrowser::DefaultPort);

    void open(const QStringList& params) override;
    // Asks the SQL Server Browser only: an instance it does not know is refused
    // here, as open() would; one it knows waits for the using thread.
    bool openAhead(const QStringList& params) override;

    // A result column as QODBC gives it, described by its ODBC type code.
    static ColumnInfo describeColumn(const QSqlField& field);
    // SQL Server's codes for a lock not granted: the lock time-out this driver
    // sets, and the deadlock victim.
    static bool isLockError(const QSqlError& error);

    // An update lock held to the end of the transaction, on the row only:
    // readers go on, another writer or locking reader waits.
    QString withRowLock(const QString& select) const override
    {
        return withTableHint(select, QStringLiteral("with (updlock, rowlock)"));
    }

protected:
    ColumnInfo describe(const QSqlField& field) const override { return describeColumn(field); }
    bool isLockConflict(const QSqlError& error) const override { return isLockError(error); }
    // SQLSTATE 08S01, communication link failure: the request may have been
    // carried out before the link fell.
    bool isCommitOutcomeUnknown(const QSqlError& error) const override
    {
        return error.nativeErrorCode().contains(QLatin1String("08S01"));
    }

private:
    // The TCP port the profile's server listens on.
    quint16 portOf(const MssqlServer& server) const;

    quint16 m_browserPort;
};

} // namespace db
