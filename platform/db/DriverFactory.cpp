/*
 * Maps a connection's driver id to a new driver. The returned factory compares the id
 * case-insensitively against FB, MSSQL and MYSQL, so "fb" or "Mysql" also match. Any other id
 * raises pdv::Error quoting it.
 */
#include "core/Error.h"
#include "platform/db/Driver.h"
#include "platform/db/FirebirdDriver.h"
#include "platform/db/MssqlDriver.h"
#include "platform/db/MysqlDriver.h"

namespace db {

DriverFactory defaultDriverFactory()
{
    return [](const QString& driverId) -> std::unique_ptr<Driver> {
        if (driverId.compare(QLatin1String("FB"), Qt::CaseInsensitive) == 0)
            return std::make_unique<FirebirdDriver>();
        if (driverId.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0)
            return std::make_unique<MssqlDriver>();
        if (driverId.compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0)
            return std::make_unique<MysqlDriver>();
        throw pdv::Error(QStringLiteral("DriverID desconhecido: '%1'").arg(driverId));
    };
}

} // namespace db
