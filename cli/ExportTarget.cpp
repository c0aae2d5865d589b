#include "cli/ExportTarget.h"

#include "cli/Output.h"
#include "core/Error.h"
#include "store/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

[[noreturn]] void cannotWrite(const QString& path, int error)
{
    throw pdv::Error(
        QStringLiteral("Não foi possível gravar %1: %2.").arg(path, store::systemErrorText(error)));
}

// The descriptor a name stands for: /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N (and this process's own number for "self").
std::optional<int> descriptorNamed(const QString& path)
{
    if (path == QLatin1String("/dev/stdout"))
        return 1;
    if (path == QLatin1String("/dev/stderr"))
        return 2;
    static const QRegularExpression fd(
        QStringLiteral("^/(?:dev|proc/(self|thread-self|[0-9]+))/fd/([0-9]{1,9})$"));
    const QRegularExpressionMatch match = fd.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    const QString process = match.captured(1);
    if (!process.isEmpty() && process != QLatin1String("self") && process != QLatin1String("thread-self") &&
        process.toLongLong() != qint64(::getpid()))
        return std::nullopt;
    return match.captured(2).toInt();
}

// Follows the symbolic links of `path` one by one (the kernel would resolve
// /proc/self/fd/N to whatever the descriptor holds, which is no name to open),
// stopping at the first name of a descriptor.
std::optional<int> descriptorBehind(const QString& path)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops < 40; ++hops) {
        if (const std::optional<int> fd = descriptorNamed(at))
            return fd;
        const QString target = QFile::symLinkTarget(at);
        struct stat info;
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0 || !S_ISLNK(info.st_mode) ||
            target.isEmpty())
            return std::nullopt;
        at = QDir::cleanPath(target);
    }
    return std::nullopt;
}

// The descriptors the process was started with (0, 1, 2 and whatever the
// caller passed on), read before main() runs: anything opened later is the
// program's own (a database socket, a pipe of the event loop), which a name
// like /dev/fd/5 must never reach.
std::vector<int> openDescriptors()
{
    std::vector<int> open;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            bool ok = false;
            const int fd = QByteArray(entry->d_name).toInt(&ok);
            if (ok && fd != own)
                open.push_back(fd);
        }
        ::closedir(dir);
    } else {
        for (int fd = 0; fd < 1024; ++fd)
            if (::fcntl(fd, F_GETFD) != -1)
                open.push_back(fd);
    }
    return open;
}

const std::vector<int> kInheritedDescriptors = openDescriptors();

void writeAll(int fd, const QByteArray& contents, const QString& path)
{
    if (const int error = store::writeWhole(fd, contents))
        cannotWrite(path, error);
}

} // namespace

ExportTarget writeExport(const QString& path, const QByteArray& contents, Output& out)
{
    if (const std::optional<int> fd = descriptorBehind(path)) {
        // The standard output goes through `out`, which says when it is closed.
        if (*fd != 1 && std::find(kInheritedDescriptors.begin(), kInheritedDescriptors.end(), *fd) ==
                            kInheritedDescriptors.end())
            throw pdv::Error(
                QStringLiteral("Não foi possível gravar %1: o descritor %2 não estava aberto quando o "
                               "programa começou; só um descritor recebido de quem o chamou pode ser "
                               "a saída.")
                    .arg(path)
                    .arg(*fd));
        if (*fd == 1) {
            out.write(contents);
            return ExportTarget::StandardOutput;
        }
        writeAll(*fd, contents, path);
        return ExportTarget::Stream;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        // Not ours to replace: written into as it is, whatever it is.
        const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            cannotWrite(path, errno);
        try {
            writeAll(fd, contents, path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            cannotWrite(path, errno);
        return ExportTarget::Stream;
    }
    store::writePrivateFile(path, contents);
    return ExportTarget::RegularFile;
}

} // namespace cli
