#pragma once

#include "platform/db/QtSqlDriver.h"

namespace db {

// "MYSQL": MySQL or MariaDB through Qt's QMYSQL. Parameters "Server",
// "Database", "User_Name", "Password" and, optionally, "Port"; texts travel
// as utf8mb4.
class MysqlDriver final : public QtSqlDriver
{
public:
    MysqlDriver();

    void open(const QStringList& params) override;
    QString withRowLock(const QString& select) const override
    {
        return select + QStringLiteral(" for update");
    }

protected:
    ColumnInfo describe(const QSqlField& field) const override;
    QString insertDefaultsSql(const QString& quotedTable) const override;
    // The lock wait time-out and the deadlock victim.
    bool isLockConflict(const QSqlError& error) const override;
    bool isCommitOutcomeUnknown(const QSqlError& error) const override;
};

} // namespace db
