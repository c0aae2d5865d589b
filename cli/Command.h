#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace cli {

class Context;

// The monitoring plugins' exit codes, for the commands a monitoring system
// runs (conferir, frota).
enum MonitoringExit : int {
    MonitoringOk = 0,
    MonitoringWarning = 1,
    MonitoringCritical = 2,
    MonitoringUnknown = 3
};

// Exit codes of the settings-file commands. A command of another kind (a check
// for a monitoring system) uses MonitoringExit.
enum Exit : int {
    ExitSuccess = 0,
    ExitDifferences = 1, // comparar: the database differs from the file
    ExitError = 2,       // nothing was written
    ExitWrittenButFailed = 3,
    // The commit was asked and the database never answered (a fallen link, a
    // signal while it hung): the write may or may not have stayed.
    ExitOutcomeUnknown = 4,
};

// The option that bounds a command's whole run, in seconds.
inline const QString kTimeLimitOption = QStringLiteral("--tempo-limite");

// An option a command takes: a flag ("--json") or one with a value ("--servidor HOST").
struct Option
{
    QString name;            // with its dashes: "--servidor"
    QString valueName;       // "HOST"; empty for a flag
    QString help;            // one line
    bool repeatable = false; // "--definir A=1 --definir B=2"
    QString shortName = {};  // "-t"; empty: none
};

// Why a command is cut short from outside, on the thread that noticed it.
struct Interruption
{
    enum Kind { Signal, TimeLimit };
    Kind kind = Signal;
    int signal = 0;     // SIGTERM, SIGINT, SIGHUP
    int seconds = 0;    // the time limit that ran out
    QString waitingFor; // what the command was waiting for: "o banco do terminal em caixa1"
};

// One line of a command's exit codes in the help.
struct ExitCode
{
    int code;
    QString meaning;
};

struct Command;

// A command line as parsed: the command, its one positional argument (when it
// takes one) and the options given.
struct Invocation
{
    const Command* command = nullptr;
    QString argument;
    QHash<QString, QString> options;      // name -> value (the last); a flag given maps to ""
    QHash<QString, QStringList> repeated; // a repeatable option's values, in the order given
    bool help = false;
    bool version = false;

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option, const QString& fallback = {}) const
    {
        return options.value(option, fallback);
    }
    QStringList values(const QString& option) const { return repeated.value(option); }
};

// A row of the program's table of commands: everything the parser, the help
// and the dispatch know of a command.
struct Command
{
    QString name;
    QString argument;    // the positional argument's name ("ARQUIVO"); empty: takes none
    QString summary;     // what it does, for the list of commands
    QStringList details; // further lines under the summary
    std::vector<Option> options;
    std::vector<ExitCode> exits;
    std::function<int(const Invocation&, Context&)> run;
    // Reports a command line that could not run at all (a wrong option) the
    // command's own way, given the whole command line, and gives its exit
    // code; empty: "pdvconfig: <error>" on the standard error and ExitError.
    std::function<int(const QStringList& arguments, const QString& error, Context&)> failure = {};
    // Ends the command cut short by an end signal or by its time limit: says
    // so the command's own way, and gives the exit code the row's exits name
    // for it. Runs on the thread that noticed, while the command's thread may
    // still be waiting. Empty: the settings-file commands' way
    // (interruptFileCommand: 3 once written, else 2).
    std::function<int(const Interruption&, const Invocation&, Context&)> interrupted = {};
};

} // namespace cli
