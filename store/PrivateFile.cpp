#include "store/PrivateFile.h"

#include "core/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Opens a new file mode 0600: the umask can only take bits away, and fchmod
// puts back any it took from the owner.
int createNew(const QByteArray& path)
{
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
    return fd;
}

void writeAndClose(int fd, const QByteArray& path, const QByteArray& contents)
{
    try {
        writeAll(fd, contents);
    } catch (const SystemFailure&) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = error;
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        throw SystemFailure{error};
    }
}

// Never over a file that is there. A file system without the flag gets a
// hard link, which fails on a taken name just the same.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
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
        if (::rename(temporary.constData(), final.constData()) != 0) {
            const int error = errno;
            ::unlink(temporary.constData());
            throw SystemFailure{error};
        }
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
            ::unlink(temporary.constData());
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
