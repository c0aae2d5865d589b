#pragma once

#include <QString>
#include <QStringList>

struct CommandSetup;

// pdvconfig conferir [--json] [--sem-rede] [--certificados PASTA] [--servidor HOST]
//
// Checks the stored settings against this till and reports as a monitoring
// plugin does, so that Nagios, Icinga, Zabbix or an NRPE/SSH check runs it
// unchanged: exit 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (nothing could be
// checked); the first line "PDVCONFIG <STATE> - summary | performance data",
// then one line per finding. --json prints one object instead.

// Exit codes of the monitoring-plugin convention.
enum CheckExit : int { CheckOk = 0, CheckWarning = 1, CheckCritical = 2, CheckUnknown = 3 };

// True when the command line's command is "conferir".
bool isCheckCommand(const QStringList& arguments);

// Runs "conferir" with the whole command line; `help` is the program's help,
// printed for --help.
int runCheckCommand(const QStringList& arguments, const CommandSetup& setup, const QString& help);
