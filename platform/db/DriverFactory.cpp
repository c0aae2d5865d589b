#include "platform/app/Error.h"
#include "platform/db/Driver.h"
#include "platform/db/FirebirdDriver.h"

namespace db {

DriverFactory defaultDriverFactory()
{
    return [](const QString& driverId) -> std::unique_ptr<Driver> {
        if (driverId.compare(QLatin1String("FB"), Qt::CaseInsensitive) == 0)
            return std::make_unique<FirebirdDriver>();
        // "MSSQL" and "MYSQL": the drivers over Qt's QODBC and QMYSQL clients.
        throw pdv::Error(QStringLiteral("DriverID desconhecido: '%1'").arg(driverId));
    };
}

} // namespace db
