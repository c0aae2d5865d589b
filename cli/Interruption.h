#pragma once

#include "cli/Command.h"

#include <QString>

// Ending a command from outside: an end signal (SIGTERM, SIGINT, SIGHUP) read
// by a thread of its own, or the command's time limit run out on another. Each
// row of the command table says how it ends then (Command::interrupted); here
// is only the machinery that finds the row and keeps its answer whole.
namespace cli {

class Context;

namespace running {

// The command that runs now, for the threads that may cut it short.
void begin(const Command& command, const Invocation& invocation, Context& context);
// The command's run is over (its invocation and context go): an interruption
// from now on is the settings-file commands' way, unless the command has
// already claimed its answer.
void end();
// What the command waits for from now on ("o banco do terminal em caixa1"),
// named when its time runs out.
void waitFor(const QString& what);
// The command is about to give its own answer; false when an interruption has
// already given one (the process is ending: print nothing).
bool claimAnswer();

} // namespace running

// Starts the command's time limit: when it runs out, the row's `interrupted`
// ends the process, naming what the command was waiting for.
void startTimeLimit(int seconds);

// The end-signal handler of a command run: the running command's way, or the
// settings-file commands' way when none has begun.
[[noreturn]] void endOnSignal(int signal);

// The settings-file commands' way: 3 and "gravado, mas ..." once the write is
// past its commit, else 2 and the note that nothing stayed.
int interruptFileCommand(const Interruption& why, const Invocation& invocation, Context& context);

// "SIGTERM".
QString signalName(int signal);

// Why a monitoring answer is UNKNOWN: "tempo-limite de 10 s esgotado esperando
// o banco do terminal em caixa1", "interrompido pelo sinal SIGTERM".
QString interruptionText(const Interruption& why);

} // namespace cli
