/*
 * Answers the settings checks' questions about the till from the live system: the UTC clock, the
 * kind of a path, whether an image decodes, the NSS store's folder, the certificate with a given
 * serial, and whether the back office's MySQL database opens. Each certificate question builds a
 * fresh NssCertificateStore on the configured folder. Each back-office question opens and closes
 * its own connection with the current connect seconds. Only the folder and the seconds persist
 * between calls.
 */
#include "till/TillSystem.h"

#include "backoffice/BackofficeAccount.h"
#include "core/Error.h"
#include "platform/cert/NssCertificateStore.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

namespace till {

TillSystem::TillSystem(QString certificateFolder, int connectSeconds)
    : m_certificateFolder(std::move(certificateFolder)), m_connectSeconds(connectSeconds)
{}

QDateTime TillSystem::now()
{
    // UTC, so the answer does not shift with the till's time zone setting.
    return QDateTime::currentDateTimeUtc();
}

store::PathKind TillSystem::pathKind(const QString& path)
{
    // stat() follows links, as the till's own programs do when they open the path.
    struct stat info;
    // Any stat failure reads as Missing, a denied permission as well as an absent entry.
    // encodeName first turns the path into the file system's 8-bit encoding.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return store::PathKind::Missing;
    if (S_ISDIR(info.st_mode))
        return store::PathKind::Folder;
    if (S_ISREG(info.st_mode))
        return store::PathKind::File;
    if (S_ISCHR(info.st_mode))
        return store::PathKind::Device;
    return store::PathKind::Other;
}

bool TillSystem::isReadableImage(const QString& path)
{
    QImageReader reader(path);
    // canRead only recognises the format from the file's header; the full read also rejects a file
    // whose image data is cut off or damaged.
    return reader.canRead() && !reader.read().isNull();
}

QString TillSystem::certificateStoreName()
{
    // The folder is taken from a store built on m_certificateFolder, so an empty setting yields
    // whatever folder that store chooses.
    return QDir::toNativeSeparators(pdv::NssCertificateStore(m_certificateFolder).folder());
}

std::optional<store::CertificateFacts> TillSystem::findCertificate(const QByteArray& serialBytes)
{
    const std::optional<pdv::CertificateDetails> found =
        pdv::NssCertificateStore(m_certificateFolder).findBySerial(serialBytes);
    if (!found)
        return std::nullopt;
    store::CertificateFacts facts;
    facts.serialBytes = found->serialBytes;
    facts.hasPrivateKey = found->hasPrivateKey;
    facts.notBefore = found->notBefore;
    facts.notAfter = found->notAfter;
    facts.commonName = found->commonName;
    facts.cnpj = found->cnpj;
    return facts;
}

QString TillSystem::backofficeFailure(const QString& server, const QString& database)
{
    db::Connection connection(QStringLiteral("Retaguarda"));
    try {
        // An empty string means the database opened. The connection is closed on both the success
        // and the pdv::Error path.
        backoffice::openBackoffice(connection, server, database, m_connectSeconds);
        connection.close();
        return QString();
    } catch (const pdv::Error& error) {
        connection.close();
        // A message that is blank after trimming becomes "Erro desconhecido", so a failure never
        // reads as the empty success answer. Any other message is returned untrimmed.
        return error.message().trimmed().isEmpty() ? QStringLiteral("Erro desconhecido") : error.message();
    }
}

} // namespace till
