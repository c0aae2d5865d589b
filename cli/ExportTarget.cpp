#include "cli/ExportTarget.h"

#include "cli/Output.h"
#include "core/Error.h"
#include "store/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

void writeAll(int fd, const QByteArray& contents, const QString& path)
{
    if (const int error = store::writeWhole(fd, contents))
        cannotWrite(path, error);
}

} // namespace

ExportTarget writeExport(const QString& path, const QByteArray& contents, Output& out)
{
    if (const std::optional<int> fd = descriptorBehind(path)) {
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
