#pragma once

#include "platform/db/Driver.h"
#include "store/ConnectionProfiles.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdio>

// The program's command line: settings files exported, compared and imported
// without a window, for a technician over ssh and for scripts.
//
//   pdvconfig exportar ARQUIVO [--servidor HOST]
//   pdvconfig comparar ARQUIVO [--servidor HOST]
//   pdvconfig importar ARQUIVO [--servidor HOST]
//   pdvconfig --help | --version
//
// Results go to the standard output, errors to the standard error, in
// Portuguese; an error writes nothing.

// Exit codes.
enum CommandExit : int { ExitSuccess = 0, ExitDifferences = 1, ExitError = 2 };

// What the commands reach outside themselves; tests hand other databases,
// folders and streams.
struct CommandSetup
{
    db::DriverFactory drivers = db::defaultDriverFactory();
    store::ConnectionProfiles profiles = store::defaultProfiles();
    QString copiesFolder; // empty: store::copiesFolder()
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// The arguments after the program's name, as the system passed them.
QStringList commandLineArguments(int argc, char* argv[]);

// True when the arguments start with a command or one of the program's own
// options; otherwise they belong to the window (the toolkit's "-platform ...").
bool isCommandLine(const QStringList& arguments);

// Runs the command line and returns its exit code. Needs a QCoreApplication and
// never a display.
int runCommandLine(const QStringList& arguments, const CommandSetup& setup = {});

// True when the window can be shown: a display to show it on, or a toolkit
// platform that needs none.
bool canShowWindow(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The one line printed instead of opening the window without a display.
QString noDisplayMessage();
