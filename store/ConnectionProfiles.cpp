/*
 * Builds the program's three connection profiles and can rewrite their Server lines for another
 * machine. Each profile is an ordered list of name/value pairs, which the chain sets onto the
 * connection in that order.
 */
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

ConnectionProfiles onServer(ConnectionProfiles profiles, const QString& host)
{
    // The comparison ignores case, so "LOCALHOST" also returns the profiles unchanged; any other
    // way of naming the local machine still rewrites them.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return profiles;
    // Only Server lines are touched, in all three profiles; every other line keeps its value.
    for (Profile* profile : {&profiles.namedInstance, &profiles.express, &profiles.firebird}) {
        for (auto& [name, value] : *profile) {
            if (name.compare(QLatin1String("Server"), Qt::CaseInsensitive) != 0)
                continue;
            // Only the part from the first backslash survives: with host "caixa2",
            // "LOCALHOST\SQLEXPRESS" becomes "caixa2\SQLEXPRESS", while "localhost" (no backslash)
            // becomes just "caixa2".
            const qsizetype instance = value.indexOf(u'\\');
            value = instance < 0 ? host : host + value.mid(instance);
        }
    }
    return profiles;
}

} // namespace store
