#pragma once

#include "cli/Command.h"
#include "cli/Context.h"

#include <QStringList>
#include <vector>

// The program's command line: commands that run without a window, for a
// technician over ssh and for scripts. Results go to the standard output,
// errors to the standard error, in Portuguese.
namespace cli {

// The arguments after the program's name, as the system passed them.
QStringList commandLineArguments(int argc, char* argv[]);

// True when the arguments start with a command or one of the program's own
// options; otherwise they belong to the window (the toolkit's "-platform ...").
bool isCommandLine(const QStringList& arguments);

// Reads the arguments against `table`. Raises a pdv::Error ending in "Veja
// pdvconfig --help." for a command line the table does not allow.
Invocation parseCommandLine(const QStringList& arguments, const std::vector<Command>& table);

// The help, built from the table: every command, its argument, its options
// and its exit codes.
QString helpText(const std::vector<Command>& table);

// Runs the command line and returns its exit code. Needs a QCoreApplication and
// never a display.
int runCommandLine(const QStringList& arguments, const CommandSetup& setup = {});

} // namespace cli
