#include "store/ConnectionProfiles.h"

namespace store {

ConnectionProfiles defaultProfiles()
{
    using P = QPair<QString, QString>;
    ConnectionProfiles profiles;
    profiles.namedInstance = {P("DriverID", "MSSQL"), P("Server", "LOCALHOST\\VURAZOV"),
                              P("Database", "DATPDV"), P("OSAuthent", "Yes"), P("MARS", "Yes")};
    profiles.express = {P("DriverID", "MSSQL"), P("Server", "LOCALHOST\\SQLEXPRESS"), P("Database", "DATPDV"),
                        P("User_Name", "sa"), P("OSAuthent", "Yes")};
    profiles.firebird = {P("DriverID", "FB"), P("Server", "localhost"),
                         P("Database", "C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB"), P("User_Name", "SYSDBA"),
                         P("Password", "plumbtide")};
    return profiles;
}

} // namespace store
