#include "store/BackupCopies.h"

#include "platform/app/Error.h"
#include "store/PrivateFile.h"
#include "store/SettingsRow.h"

#include <QDir>
#include <QRegularExpression>

namespace store {

namespace {

const QRegularExpression& copyName()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.[0-9]{3}(_[0-9]+)?\\.json$"));
    return pattern;
}

// Names sort as the times they carry; a second copy in the same millisecond
// takes a suffix that sorts after the first.
void removeOldCopies(const QString& folder)
{
    QStringList copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (copyName().match(name).hasMatch())
            copies << name;
    }
    for (qsizetype i = 0; i + kCopiesKept < copies.size(); ++i)
        QFile::remove(folder + u'/' + copies[i]);
}

} // namespace

QString copiesFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/pdvconfig/copias"));
}

QString keepCopy(const QByteArray& contents, const QString& folder, const QDateTime& when)
{
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss.zzz"));
    QString path;
    try {
        makePrivateFolder(folder);
        for (int n = 1;; ++n) {
            path = folder + u'/' + stamp + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) +
                   QStringLiteral(".json");
            if (createPrivateFile(path, contents))
                break;
        }
    } catch (const pdv::Error& e) {
        throw pdv::Error(
            QStringLiteral("A cópia de segurança das configurações não pôde ser gravada na pasta "
                           "%1, e nada foi salvo no banco. %2")
                .arg(folder, e.message()));
    }
    removeOldCopies(folder);
    return path;
}

BeforeWrite copyBeforeWrite(FileOrigin origin, QString folder)
{
    return [origin = std::move(origin), folder = std::move(folder)](const SettingsRow& stored) {
        const QDateTime now = QDateTime::currentDateTime();
        keepCopy(writeSettingsFile(stored, origin, now), folder, now);
    };
}

} // namespace store
