#include "store/PrivateFile.h"

#include "core/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

// Raised with the errno of the failing call.
struct SystemFailure
{
    int error;
};

void check(bool ok)
{
    if (!ok)
        throw SystemFailure{errno};
}

// Writes everything, then makes it durable before anyone is told it is there.
void writeAll(int fd, const QByteArray& contents)
{
    if (const int error = writeWhole(fd, contents))
        throw SystemFailure{error};
    check(::fsync(fd) == 0);
}

// The hidden files being written now, which a process that ends on a signal
// removes. Created, renamed and removed with the list locked, so that the
// ending thread, which keeps the lock, never misses one.
std::timed_mutex& unfinishedLock()
{
    static std::timed_mutex mutex;
    return mutex;
}

std::vector<QByteArray>& unfinished()
{
    static std::vector<QByteArray> paths;
    return paths;
}

void forget(const QByteArray& path)
{
    std::vector<QByteArray>& paths = unfinished();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

// Opens a new hidden file mode 0600: the umask can only take bits away, and
// fchmod puts back any it took from the owner.
int createNew(const QByteArray& path)
{
    const std::lock_guard<std::timed_mutex> lock(unfinishedLock());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fd;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = error;
        return -1;
    }
    unfinished().push_back(path);
    return fd;
}

// Removes a hidden file that will not be finished.
void removeUnfinished(const QByteArray& path)
{
    const int error = errno;
    const std::lock_guard<std::timed_mutex> lock(unfinishedLock());
    ::unlink(path.constData());
    forget(path);
    errno = error;
}

void writeAndClose(int fd, const QByteArray& path, const QByteArray& contents)
{
    try {
        writeAll(fd, contents);
    } catch (const SystemFailure&) {
        const int error = errno;
        ::close(fd);
        removeUnfinished(path);
        errno = error;
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        removeUnfinished(path);
        throw SystemFailure{error};
    }
}

bool renameNoReplaceLocked(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// Never over a file that is there. A file system without the flag gets a
// hard link, which fails on a taken name just the same.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    const std::lock_guard<std::timed_mutex> lock(unfinishedLock());
    const bool renamed = renameNoReplaceLocked(from, to);
    if (renamed)
        forget(from);
    return renamed;
}

bool renameOver(const QByteArray& from, const QByteArray& to)
{
    const std::lock_guard<std::timed_mutex> lock(unfinishedLock());
    const bool renamed = ::rename(from.constData(), to.constData()) == 0;
    if (renamed)
        forget(from);
    return renamed;
}

// The new name is on the disk too, not only the file's bytes.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        throw SystemFailure{error};
}

[[noreturn]] void cannotWrite(const QString& path, int error)
{
    throw pdv::Error(QStringLiteral("Não foi possível gravar %1: %2.").arg(path, systemErrorText(error)));
}

} // namespace

void removeUnfinishedFiles()
{
    // Kept locked: the process is about to end, and starts no other file.
    if (!unfinishedLock().try_lock_for(std::chrono::seconds(1)))
        return;
    for (const QByteArray& path : unfinished())
        ::unlink(path.constData());
    unfinished().clear();
}

int writeWhole(int fd, const QByteArray& contents)
{
    const char* at = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        at += written;
        left -= written;
    }
    return 0;
}

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("o disco está cheio");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário acabou");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de escrita");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

void writePrivateFile(const QString& path, const QByteArray& contents)
{
    const QFileInfo target(path);
    if (target.isDir())
        cannotWrite(path, EISDIR);
    const QByteArray final = QFile::encodeName(target.absoluteFilePath());
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(
            target.absolutePath() +
            QStringLiteral("/.%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate()));
        fd = createNew(temporary);
        if (fd < 0 && errno != EEXIST)
            cannotWrite(path, errno);
    }
    if (fd < 0)
        cannotWrite(path, EEXIST);
    try {
        writeAndClose(fd, temporary, contents);
        if (!renameOver(temporary, final)) {
            const int error = errno;
            removeUnfinished(temporary);
            throw SystemFailure{error};
        }
        // The new name is durable too: a power cut leaves the old file or
        // the new one, never neither.
        syncFolder(QFile::encodeName(target.absolutePath()));
    } catch (const SystemFailure& failure) {
        cannotWrite(path, failure.error);
    }
}

bool createPrivateFile(const QString& path, const QByteArray& contents)
{
    // Written whole under a hidden name first, then given its own name: an
    // interrupted write (a full disk, a power cut, a killed process) never
    // leaves an empty or partial file under `path`.
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray temporary = QFile::encodeName(
        target.absolutePath() +
        QStringLiteral("/.%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate()));
    const int fd = createNew(temporary);
    if (fd < 0)
        cannotWrite(path, errno);
    try {
        writeAndClose(fd, temporary, contents);
        if (!renameNoReplace(temporary, name)) {
            const int error = errno;
            removeUnfinished(temporary);
            if (error == EEXIST)
                return false;
            throw SystemFailure{error};
        }
        syncFolder(folder);
    } catch (const SystemFailure& failure) {
        cannotWrite(path, failure.error);
    }
    return true;
}

void makePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    for (QString at = absolute; !QFileInfo::exists(at) && at != QStringLiteral("/");
         at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    for (const QString& folder : missing) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), S_IRWXU) == 0)
            ::chmod(name.constData(), S_IRWXU); // the umask may have taken the owner's bits
        else if (errno != EEXIST)
            throw pdv::Error(
                QStringLiteral("Não foi possível criar a pasta %1: %2.").arg(folder, systemErrorText(errno)));
    }
    if (!QFileInfo(absolute).isDir())
        throw pdv::Error(
            QStringLiteral("Não foi possível usar a pasta %1: %2.").arg(absolute, systemErrorText(ENOTDIR)));
}

} // namespace store
