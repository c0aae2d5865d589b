/*
 * Keeps one process-wide record, guarded by a mutex, of where writes come from and of the write
 * now being committed, and turns it into a single syslog entry once the commit's outcome is known.
 * commit() records the pending columns, commits, and settles with Written, Refused or Unknown.
 * settle() takes the pending write out under the lock, so a second call, from this or another
 * thread, logs nothing. Other commit failures drop the pending write without an entry.
 */
#include "store/WriteJournal.h"

#include "platform/db/CommitErrors.h"
#include "platform/db/Transaction.h"
#include "store/BackupCopies.h"

#include <mutex>
#include <optional>
#include <pwd.h>
#include <syslog.h>
#include <unistd.h>
#include <utility>

namespace store::journal {

namespace {

struct State
{
    QString command;
    QString database;
    std::optional<QStringList> pending;
    QString copy;
};

std::mutex& stateMutex()
{
    // Function-local statics are built on first use in a thread-safe way, so every thread shares
    // the same mutex and state.
    static std::mutex mutex;
    return mutex;
}

State& state()
{
    static State value;
    return value;
}

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Written:
        return QStringLiteral("gravado");
    case Outcome::Refused:
        return QStringLiteral("recusado");
    case Outcome::Unknown:
        return QStringLiteral("incerto");
    }
    return {};
}

QString userName()
{
    // The effective user is named; when the password database has no entry, the numeric uid, such
    // as "1001", is logged instead.
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
}

// A value that may hold blanks, quoted so that one entry reads as key=value
// pairs; a double quote or a line break inside it would end the pair.
QString quoted(const QString& text)
{
    QString inside = text;
    // Double quotes become single quotes and line breaks become spaces, so each value stays one
    // quoted pair on one line.
    inside.replace(u'"', u'\'').replace(u'\n', u' ').replace(u'\r', u' ');
    return u'"' + inside + u'"';
}

} // namespace

void setSource(const QString& command, const QString& database)
{
    const std::lock_guard<std::mutex> lock(stateMutex());
    state().command = command;
    state().database = database;
}

void pending(const QStringList& columns, bool copied)
{
    // lastKeptCopy is called before the lock is taken, which keeps that call out of the locked
    // section.
    const QString copy = copied ? lastKeptCopy() : QString();
    const std::lock_guard<std::mutex> lock(stateMutex());
    state().pending = columns;
    state().copy = copy;
}

QString entryText(Outcome outcome, const QStringList& columns, const QString& copy)
{
    const std::lock_guard<std::mutex> lock(stateMutex());
    const QString sudoUser = qEnvironmentVariable("SUDO_USER");
    return QStringLiteral("resultado=%1 usuario=%2 sudo_user=%3 comando=%4 banco=%5 colunas=%6 copia=%7")
        .arg(outcomeName(outcome), quoted(userName()), quoted(sudoUser), quoted(state().command),
             quoted(state().database), quoted(columns.join(u',')), quoted(copy));
}

void settle(Outcome outcome)
{
    QStringList columns;
    QString copy;
    {
        const std::lock_guard<std::mutex> lock(stateMutex());
        if (!state().pending)
            return;
        // std::exchange empties pending in the same locked step that reads it, so only one caller
        // can log a given write.
        columns = *std::exchange(state().pending, std::nullopt);
        copy = state().copy;
    }
    // entryText takes the lock itself, so it is called only after the block above released it;
    // std::mutex is not recursive.
    const QByteArray text = entryText(outcome, columns, copy).toUtf8();
    // LOG_AUTHPRIV would hide the entry from the office's own readers of
    // /var/log/syslog; nothing in it is secret.
    ::openlog("pdvconfig", LOG_PID, LOG_USER);
    ::syslog(outcome == Outcome::Written ? LOG_NOTICE : LOG_WARNING, "%s", text.constData());
    ::closelog();
}

void commit(db::TransactionScope& transaction, const QStringList& columns, bool copied)
{
    pending(columns, copied);
    try {
        transaction.commit();
    } catch (const db::CommitRefused&) {
        settle(Outcome::Refused);
        throw;
    } catch (const db::CommitUnknown&) {
        settle(Outcome::Unknown);
        throw;
    } catch (...) {
        const std::lock_guard<std::mutex> lock(stateMutex());
        state().pending.reset();
        throw;
    }
    settle(Outcome::Written);
}

} // namespace store::journal
