#include "platform/app/Error.h"
#include "platform/db/Driver.h"

namespace db {

DriverFactory defaultDriverFactory()
{
    return [](const QString& driverId) -> std::unique_ptr<Driver> {
        throw pdv::Error(QStringLiteral("DriverID desconhecido: '%1'").arg(driverId));
    };
}

} // namespace db
