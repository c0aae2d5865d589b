#include "cli/WriteRecord.h"

#include "cli/Command.h"
#include "platform/db/CommitGate.h"
#include "store/PrivateFile.h"
#include "store/WriteJournal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace cli {

namespace {

QString signalName(int signal)
{
    const char* name = sigabbrev_np(signal);
    return QStringLiteral("SIG%1").arg(QString::fromLatin1(name ? name : "?"));
}

} // namespace

WriteRecord& WriteRecord::instance()
{
    static WriteRecord record;
    return record;
}

void WriteRecord::start()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_commitsAtStart = db::commitgate::commits();
    m_written = false;
    m_copy.clear();
}

void WriteRecord::keepCopy(const QString& path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_copy = path;
}

void WriteRecord::markWritten()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_written = true;
}

bool WriteRecord::written() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_written || db::commitgate::commits() > m_commitsAtStart;
}

QString WriteRecord::copy() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_copy;
}

QString writtenButMessage(const QString& what, const QString& copy)
{
    QString text = QStringLiteral("pdvconfig: gravado, mas %1\n").arg(what);
    if (!copy.isEmpty())
        text += QStringLiteral("pdvconfig: cópia do que havia antes: %1\n").arg(copy);
    return text;
}

QString outcomeUnknownMessage(const QString& what, const QString& copy)
{
    QString text = QStringLiteral("pdvconfig: resultado incerto: %1\n").arg(what);
    if (!copy.isEmpty())
        text += QStringLiteral("pdvconfig: compare o banco com a cópia do que havia antes (importá-la desfaz "
                               "a gravação): %1\n")
                    .arg(copy);
    return text;
}

QString interruptedMessage(int signal)
{
    return QStringLiteral("pdvconfig: interrompido pelo sinal %1; uma gravação que não chegou a ser "
                          "confirmada não ficou no banco.")
        .arg(signalName(signal));
}

namespace {

// Ends the process from a thread of its own; `cause` says why, as the middle
// of a sentence ("interrompido pelo sinal SIGTERM"), `interrupted` the whole
// line for a command that had written nothing. A commit in flight is given
// `commitWait` to be answered.
[[noreturn]] void endNow(const QString& cause, const QString& interrupted,
                         std::chrono::milliseconds commitWait)
{
    // From here on no commit starts, and one in flight has ended or hangs.
    const db::commitgate::Closing gate = db::commitgate::close(commitWait);
    const WriteRecord& record = WriteRecord::instance();
    QString text;
    int exit = ExitError;
    if (gate.commitHangs)
        store::journal::settle(store::journal::Outcome::Unknown);
    else if (record.written())
        store::journal::settle(store::journal::Outcome::Written); // committed, not yet logged
    if (gate.commitHangs) {
        text = outcomeUnknownMessage(QStringLiteral("%1 enquanto o banco não respondia à confirmação da "
                                                    "gravação; não se sabe se ela ficou no banco.")
                                         .arg(cause),
                                     record.copy());
        exit = ExitOutcomeUnknown;
    } else if (record.written()) {
        text = writtenButMessage(QStringLiteral("%1 antes do fim do comando.").arg(cause), record.copy());
        exit = ExitWrittenButFailed;
    } else {
        text = interrupted + u'\n';
    }
    // A file half written (an export, a copy) holds secrets: it goes with the process.
    store::removeUnfinishedFiles();
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Not the standard output: the main thread may be stuck writing into a
    // full pipe, holding that stream.
    std::fflush(stderr);
    std::_Exit(exit);
}

} // namespace

void endOnSignal(int signal)
{
    endNow(QStringLiteral("interrompido pelo sinal %1").arg(signalName(signal)), interruptedMessage(signal),
           db::commitgate::kCommitWaitOnEnd);
}

void endOnTimeLimit(int seconds)
{
    // The limit bounds the whole command: a commit in flight when it comes
    // gets no more time, and its outcome is unknown.
    const QString cause = QStringLiteral("o tempo-limite de %1 s acabou").arg(seconds);
    endNow(cause,
           QStringLiteral("pdvconfig: %1; uma gravação que não chegou a ser confirmada não ficou no banco.")
               .arg(cause),
           std::chrono::milliseconds(0));
}

void limitTime(int seconds)
{
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        endOnTimeLimit(seconds);
    }).detach();
}

} // namespace cli
