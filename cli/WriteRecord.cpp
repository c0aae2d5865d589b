/*
 * One process-wide record, guarded by a mutex, shared by the command's thread and the thread that
 * ends the process on a signal or time limit. start notes the commit count and clears the state. A
 * later commit or markWritten makes written true, and keepCopy stores the path that messages name.
 * The message builders add the copy's line only when a path is known.
 */
#include "cli/WriteRecord.h"

#include "cli/Command.h"
#include "cli/Interruption.h"
#include "platform/db/CommitGate.h"
#include "store/PrivateFile.h"
#include "store/WriteJournal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace cli {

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
    // If the count was 5 at start and is 6 now, a commit went through and this returns true, even
    // before the command calls markWritten.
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

} // namespace cli
