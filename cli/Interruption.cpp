#include "cli/Interruption.h"

#include "cli/Context.h"
#include "cli/WriteRecord.h"
#include "platform/db/CommitGate.h"
#include "store/PrivateFile.h"
#include "store/WriteJournal.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace cli {

namespace {

struct Running
{
    std::mutex mutex;
    const Command* command = nullptr;
    const Invocation* invocation = nullptr;
    Context* context = nullptr;
    QString waitingFor;
    bool answered = false; // by the command, or by an interruption
};

Running& state()
{
    static Running running;
    return running;
}

[[noreturn]] void interrupt(Interruption why)
{
    Running& running = state();
    std::unique_lock<std::mutex> lock(running.mutex);
    if (running.answered) {
        // The command is giving its own answer, or another interruption gave
        // one: that answer stands, and the process ends with it.
        lock.unlock();
        for (;;)
            ::pause();
    }
    running.answered = true;
    why.waitingFor = running.waitingFor;
    int exit = ExitError;
    if (running.command) {
        const auto& interrupted =
            running.command->interrupted ? running.command->interrupted : interruptFileCommand;
        // The row writes and flushes what it says; nothing else is flushed
        // here: the command's thread may be stuck writing into a full pipe,
        // holding the standard output.
        exit = interrupted(why, *running.invocation, *running.context);
    } else {
        // No command runs (the line is being read, or the command has ended):
        // the settings-file commands' way, which says whether anything was written.
        static const CommandSetup setup;
        Context context(setup);
        exit = interruptFileCommand(why, Invocation{}, context);
    }
    std::fflush(stderr);
    std::_Exit(exit);
}

} // namespace

namespace running {

void begin(const Command& command, const Invocation& invocation, Context& context)
{
    Running& running = state();
    const std::lock_guard<std::mutex> lock(running.mutex);
    running.command = &command;
    running.invocation = &invocation;
    running.context = &context;
    running.waitingFor.clear();
    running.answered = false;
}

void end()
{
    Running& running = state();
    const std::lock_guard<std::mutex> lock(running.mutex);
    running.command = nullptr;
    running.invocation = nullptr;
    running.context = nullptr;
    running.waitingFor.clear();
}

void waitFor(const QString& what)
{
    Running& running = state();
    const std::lock_guard<std::mutex> lock(running.mutex);
    running.waitingFor = what;
}

bool claimAnswer()
{
    Running& running = state();
    const std::lock_guard<std::mutex> lock(running.mutex);
    if (running.answered)
        return false;
    running.answered = true;
    return true;
}

} // namespace running

void startTimeLimit(int seconds)
{
    // A thread that only waits for the deadline; a command that ends first
    // ends the process, and this thread with it.
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        Interruption why;
        why.kind = Interruption::TimeLimit;
        why.seconds = seconds;
        interrupt(why);
    }).detach();
}

void endOnSignal(int signal)
{
    Interruption why;
    why.kind = Interruption::Signal;
    why.signal = signal;
    interrupt(why);
}

QString signalName(int signal)
{
    const char* name = sigabbrev_np(signal);
    return QStringLiteral("SIG%1").arg(QString::fromLatin1(name ? name : "?"));
}

QString interruptionText(const Interruption& why)
{
    QString text = why.kind == Interruption::TimeLimit
                       ? QStringLiteral("tempo-limite de %1 s esgotado").arg(why.seconds)
                       : QStringLiteral("interrompido pelo sinal %1").arg(signalName(why.signal));
    if (!why.waitingFor.isEmpty())
        text += QStringLiteral(" esperando %1").arg(why.waitingFor);
    return text;
}

int interruptFileCommand(const Interruption& why, const Invocation&, Context&)
{
    // A signal gives a commit in flight a moment to be answered; the time
    // limit bounds the whole command and gives it none.
    const bool timeLimit = why.kind == Interruption::TimeLimit;
    const QString cause = timeLimit
                              ? QStringLiteral("o tempo-limite de %1 s acabou").arg(why.seconds)
                              : QStringLiteral("interrompido pelo sinal %1").arg(signalName(why.signal));
    // From here on no commit starts, and one in flight has ended or hangs.
    const db::commitgate::Closing gate =
        db::commitgate::close(timeLimit ? std::chrono::milliseconds(0) : db::commitgate::kCommitWaitOnEnd);
    const WriteRecord& record = WriteRecord::instance();
    if (gate.commitHangs)
        store::journal::settle(store::journal::Outcome::Unknown);
    else if (record.written())
        store::journal::settle(store::journal::Outcome::Written); // committed, not yet logged
    QString text;
    int exit = ExitError;
    if (gate.commitHangs) {
        text = outcomeUnknownMessage(QStringLiteral("%1 enquanto o banco não respondia à confirmação da "
                                                    "gravação; não se sabe se ela ficou no banco.")
                                         .arg(cause),
                                     record.copy());
        exit = ExitOutcomeUnknown;
    } else if (record.written()) {
        text = writtenButMessage(QStringLiteral("%1 antes do fim do comando.").arg(cause), record.copy());
        exit = ExitWrittenButFailed;
    } else if (timeLimit) {
        text = QStringLiteral(
                   "pdvconfig: %1; uma gravação que não chegou a ser confirmada não ficou no banco.\n")
                   .arg(cause);
    } else {
        text = interruptedMessage(why.signal) + u'\n';
    }
    // A file half written (an export, a copy) holds secrets: it goes with the process.
    store::removeUnfinishedFiles();
    const QByteArray bytes = text.toUtf8();
    // Not through the command's streams: the main thread may be stuck writing
    // into a full pipe, holding the standard output.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    return exit;
}

} // namespace cli
