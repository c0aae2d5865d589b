#pragma once

#include "platform/db/Driver.h"

#include <QStringList>
#include <memory>

// Drivers at the connection boundary that record what the program asks of the
// databases, and stand in for a SQL Server that cannot run here.
struct DriverLog
{
    QStringList events;    // "open <DriverID> <Server>" (each attempt, on any thread) and "close", in order
    QStringList params;    // the parameter lines of the last open attempt
    int settingsReads = 0; // selects of the whole PARAMETROS table: one per load
    QStringList selects;   // every select sent to a server: its text and parameters, in order
    int windowSelects = 0; // those sent from the application's own thread

    // When set, an "MSSQL" open of this server ("LOCALHOST\\SQLEXPRESS")
    // connects to the Firebird database standInPath instead; every other
    // "MSSQL" open goes to the real driver, which is refused here.
    QString answeringSqlServer;
    QString standInPath;

    QStringList opens() const; // the open events only
};

// Wraps the real drivers, recording every open, close and load of the settings row.
db::DriverFactory recordingDrivers(DriverLog& log, db::DriverFactory inner = db::defaultDriverFactory());
