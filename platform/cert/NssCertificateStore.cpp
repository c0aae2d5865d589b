#include "platform/cert/NssCertificateStore.h"

#include "platform/app/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// NSS names a structure member "slots", which Qt defines as a keyword.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <nss.h>
#include <nssutil.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secport.h>
#pragma pop_macro("slots")

#include <memory>

namespace pdv {

namespace {

QString nssErrorText()
{
    NSS_InitializePRErrorTable();
    const PRErrorCode code = PR_GetError();
    const char* text = PR_ErrorToString(code, PR_LANGUAGE_I_DEFAULT);
    if (text && *text)
        return QString::fromUtf8(text);
    return QStringLiteral("erro %1 da biblioteca NSS").arg(code);
}

[[noreturn]] void failToOpen(const QString& folder, const QString& reason)
{
    throw Error(QStringLiteral("Não foi possível abrir o repositório de certificados \"%1\": %2")
                    .arg(QDir::toNativeSeparators(folder), reason));
}

// Keeps NSS open only for the life of one listing. Every certificate reference
// must be gone before it closes, or NSS refuses to shut down.
class NssSession
{
public:
    explicit NssSession(const QString& folder)
    {
        const QByteArray config = "sql:" + QFile::encodeName(folder);
        m_context = NSS_InitContext(config.constData(), "", "", "", nullptr,
                                    NSS_INIT_READONLY | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
        if (!m_context)
            failToOpen(folder, nssErrorText());
    }
    ~NssSession() { NSS_ShutdownContext(m_context); }
    NssSession(const NssSession&) = delete;
    NssSession& operator=(const NssSession&) = delete;

private:
    NSSInitContext* m_context = nullptr;
};

struct CertListDeleter
{
    void operator()(CERTCertList* list) const { CERT_DestroyCertList(list); }
};

QString issuedTo(const CERTCertificate* cert)
{
    if (char* commonName = CERT_GetCommonName(&cert->subject)) {
        const QString name = QString::fromUtf8(commonName);
        PORT_Free(commonName);
        return name;
    }
    return QString::fromUtf8(cert->subjectName);
}

QDate expiryDate(const CERTCertificate* cert)
{
    PRTime notBefore = 0;
    PRTime notAfter = 0;
    if (CERT_GetCertTimes(cert, &notBefore, &notAfter) != SECSuccess)
        return {};
    return QDateTime::fromMSecsSinceEpoch(notAfter / PR_USEC_PER_MSEC).date();
}

} // namespace

NssCertificateStore::NssCertificateStore(QString folder) : m_folder(std::move(folder))
{}

QString NssCertificateStore::defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/.pki/nssdb");
}

QString NssCertificateStore::folder() const
{
    return m_folder.isEmpty() ? defaultFolder() : m_folder;
}

QList<StoredCertificate> NssCertificateStore::personalCertificates()
{
    const QString where = folder();
    // NSS would report a missing store as a corrupt one; say what is wrong.
    const QFileInfo info(where);
    if (!info.isDir())
        failToOpen(where,
                   info.exists() ? QStringLiteral("não é uma pasta") : QStringLiteral("a pasta não existe"));

    NssSession session(where);
    QList<StoredCertificate> found;
    {
        std::unique_ptr<CERTCertList, CertListDeleter> list(PK11_ListCerts(PK11CertListUserUnique, nullptr));
        if (!list)
            return found;
        for (CERTCertListNode* node = CERT_LIST_HEAD(list.get()); !CERT_LIST_END(node, list.get());
             node = CERT_LIST_NEXT(node)) {
            const CERTCertificate* cert = node->cert;
            StoredCertificate entry;
            entry.issuedTo = issuedTo(cert);
            entry.friendlyName = QString::fromUtf8(cert->nickname);
            entry.expires = expiryDate(cert);
            entry.serialBytes = QByteArray(reinterpret_cast<const char*>(cert->serialNumber.data),
                                           static_cast<int>(cert->serialNumber.len));
            found.append(entry);
        }
    }
    return found;
}

} // namespace pdv
