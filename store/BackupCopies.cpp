#include "store/BackupCopies.h"

#include "core/Error.h"
#include "store/PrivateFile.h"
#include "store/SettingsRow.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

// "000107_2026-12-12_19-40-05.123.json": the number counts the copies in the
// order they were written, so that a clock set back cannot make a new copy
// look old. Copies named by their time alone come from before the number.
const QRegularExpression& copyName()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:([0-9]{1,18})_)?[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.[0-9]{3}"
                       "(_[0-9]+)?\\.json$"));
    return pattern;
}

struct Copy
{
    qint64 number; // 0 for a copy named by its time alone
    QString name;
    bool operator<(const Copy& other) const
    {
        return number != other.number ? number < other.number : name < other.name;
    }
};

// The copies of `folder`, the first written first.
std::vector<Copy> copiesOf(const QString& folder)
{
    std::vector<Copy> copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = copyName().match(name);
        if (match.hasMatch())
            copies.push_back(Copy{match.captured(1).toLongLong(), name});
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

void removeOldCopies(const QString& folder)
{
    const std::vector<Copy> copies = copiesOf(folder);
    for (std::size_t i = 0; i + kCopiesKept < copies.size(); ++i)
        QFile::remove(folder + u'/' + copies[i].name);
}

// The owner of `path`, or of its nearest folder that exists; -1 when none can be read.
qint64 ownerOf(QString path)
{
    struct stat info;
    for (;;) {
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            return info.st_uid;
        if (errno != ENOENT || path == QStringLiteral("/"))
            return -1;
        path = QFileInfo(path).absolutePath();
    }
}

bool ownedByMe(const QString& path)
{
    return ownerOf(path) == qint64(::geteuid());
}

// The effective user's home: $HOME when it is theirs, else the one the
// password database gives. Under `sudo -E` or `su` without "-", $HOME is
// still the user's, and folders root made there would later stop that
// user's own saves.
QString ownHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home) && ownedByMe(home))
        return QDir::cleanPath(home);
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
        return QDir::cleanPath(QFile::decodeName(entry->pw_dir));
    return QDir::rootPath();
}

// A folder of the copies' way that someone else could steer: a symbolic
// link, or one of another user. Refused before anything is written there.
void refuseUnsafeFolder(const QString& folder)
{
    struct stat info;
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return; // missing: made by this program, its own
    if (S_ISLNK(info.st_mode))
        throw pdv::Error(QStringLiteral("A pasta %1 é um link simbólico; as cópias não são gravadas "
                                        "através de links.")
                             .arg(folder));
    if (info.st_uid != ::geteuid())
        throw pdv::Error(QStringLiteral("A pasta %1 pertence a outro usuário (uid %2); as cópias vão "
                                        "para uma pasta do próprio usuário.")
                             .arg(folder)
                             .arg(info.st_uid));
}

// The copy this process kept last, for a thread that must name it as the
// process ends.
std::mutex& lastCopyMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& lastCopy()
{
    static QString path;
    return path;
}

} // namespace

QString copiesFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data) || !ownedByMe(data))
        data = ownHome() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/pdvconfig/copias"));
}

QString keepCopy(const QByteArray& contents, const QString& folder, const QDateTime& when)
{
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss.zzz"));
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString path;
    try {
        refuseUnsafeFolder(QFileInfo(clean).absolutePath());
        refuseUnsafeFolder(clean);
        makePrivateFolder(clean);
        const std::vector<Copy> copies = copiesOf(clean);
        qint64 number = copies.empty() ? 1 : copies.back().number + 1;
        // Another copy written meanwhile takes the number: the next is free.
        for (;; ++number) {
            path = clean + u'/' + QStringLiteral("%1_%2.json").arg(number, 6, 10, QChar(u'0')).arg(stamp);
            if (createPrivateFile(path, contents))
                break;
        }
    } catch (const pdv::Error& e) {
        throw pdv::Error(
            QStringLiteral("A cópia de segurança das configurações não pôde ser gravada na pasta "
                           "%1, e nada foi salvo no banco. %2")
                .arg(folder, e.message()));
    }
    removeOldCopies(clean);
    {
        const std::lock_guard<std::mutex> lock(lastCopyMutex());
        lastCopy() = path;
    }
    return path;
}

QString lastKeptCopy()
{
    const std::lock_guard<std::mutex> lock(lastCopyMutex());
    return lastCopy();
}

BeforeWrite copyBeforeWrite(FileOrigin origin, QString folder)
{
    return [origin = std::move(origin), folder = std::move(folder)](const SettingsRow& stored) {
        const QDateTime now = QDateTime::currentDateTime();
        keepCopy(writeSettingsFile(stored, origin, now), folder, now);
    };
}

} // namespace store
