/*
 * Reads the user's NSS certificate database for the certificate chooser and for the settings
 * check. NSS is opened read-only for each call and shut down before the call returns. Both
 * listings first check that the folder is a directory, so a missing store gets a plain message
 * instead of NSS's own. They then open an NssSession and walk PK11_ListCerts lists inside an inner
 * scope, so every list is destroyed before the session shuts NSS down. findBySerial matches serial
 * numbers with leading zero bytes ignored, and takes the holder's CNPJ from the ICP-Brasil
 * otherName, or failing that from the common name.
 */
#include "platform/cert/NssCertificateStore.h"

#include "core/Error.h"
#include "platform/cert/IcpBrasil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// NSS names a structure member "slots", which Qt defines as a keyword.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <certt.h>
#include <nss.h>
#include <nssutil.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secport.h>
#pragma pop_macro("slots")

#include <memory>

namespace pdv {

namespace {

// The error table is registered before the lookup so that PR_ErrorToString has texts to return.
// When it still has none, the message names the bare NSS error code.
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
    // The "sql:" prefix selects the SQLite form of the database. The three empty strings are the
    // certificate prefix, key prefix and module file name. NOROOTINIT keeps the built-in root
    // module out, since only the user's own certificates are listed.
    explicit NssSession(const QString& folder)
    {
        const QByteArray config = "sql:" + QFile::encodeName(folder);
        m_context = NSS_InitContext(config.constData(), "", "", "", nullptr,
                                    NSS_INIT_READONLY | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
        // A null context means nothing was opened, so the destructor never runs for it; the
        // exception leaves the constructor.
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

// Prefers the subject's common name and falls back to the full subject text for a certificate
// without one. CERT_GetCommonName allocates its result, which is why it is freed with PORT_Free.
QString issuedTo(const CERTCertificate* cert)
{
    if (char* commonName = CERT_GetCommonName(&cert->subject)) {
        const QString name = QString::fromUtf8(commonName);
        PORT_Free(commonName);
        return name;
    }
    return QString::fromUtf8(cert->subjectName);
}

// PRTime counts microseconds, so dividing by PR_USEC_PER_MSEC gives milliseconds. The date is
// taken in local time. An empty QDate means the validity times could not be read.
QDate expiryDate(const CERTCertificate* cert)
{
    PRTime notBefore = 0;
    PRTime notAfter = 0;
    if (CERT_GetCertTimes(cert, &notBefore, &notAfter) != SECSuccess)
        return {};
    return QDateTime::fromMSecsSinceEpoch(notAfter / PR_USEC_PER_MSEC).date();
}

QDateTime utc(PRTime time)
{
    return QDateTime::fromMSecsSinceEpoch(time / PR_USEC_PER_MSEC, Qt::UTC);
}

QByteArray serialOf(const CERTCertificate* cert)
{
    return QByteArray(reinterpret_cast<const char*>(cert->serialNumber.data), int(cert->serialNumber.len));
}

// Two encodings of one serial number: DER adds a zero byte before a high bit.
QByteArray significant(QByteArray serial)
{
    // For example, the bytes 00 8F 12 and 8F 12 both become 8F 12. A serial that is only zero
    // bytes keeps one zero byte, so it never becomes empty.
    while (serial.size() > 1 && serial[0] == '\0')
        serial.remove(0, 1);
    return serial;
}

// General names form a ring: CERT_GetNextGeneralName leads from the last one back to the first.
// That is why the walk stops on returning to `first`, as well as on a null or once a CNPJ is
// found. The decoded names live in the arena, which is freed in one call. The extension item sits
// on the stack, so only its data is freed (PR_FALSE).
QString cnpjFromAltNames(CERTCertificate* cert)
{
    // 2.16.76.1.3.3 as DER writes an object identifier's content.
    static const QByteArray cnpjOid = QByteArray::fromHex("604c010303");
    SECItem extension{siBuffer, nullptr, 0};
    if (CERT_FindCertExtension(cert, SEC_OID_X509_SUBJECT_ALT_NAME, &extension) != SECSuccess)
        return {};
    QString cnpj;
    if (PLArenaPool* arena = PORT_NewArena(DER_DEFAULT_CHUNKSIZE)) {
        CERTGeneralName* first = CERT_DecodeAltNameExtension(arena, &extension);
        for (CERTGeneralName* name = first; name && cnpj.isEmpty();) {
            if (name->type == certOtherName) {
                const SECItem& oid = name->name.OthName.oid;
                const QByteArray oidBytes(reinterpret_cast<const char*>(oid.data), int(oid.len));
                const SECItem& value = name->name.OthName.name;
                if (oidBytes == cnpjOid)
                    cnpj = icp::cnpjFromOtherNameValue(
                        QByteArray(reinterpret_cast<const char*>(value.data), int(value.len)));
            }
            name = CERT_GetNextGeneralName(name);
            if (name == first)
                break;
        }
        PORT_FreeArena(arena, PR_FALSE);
    }
    SECITEM_FreeItem(&extension, PR_FALSE);
    return cnpj;
}

} // namespace

NssCertificateStore::NssCertificateStore(QString folder) : m_folder(std::move(folder))
{}

QString NssCertificateStore::defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/.pki/nssdb");
}

// An empty m_folder stands for the default folder. It is resolved at each call, not stored.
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

    // The session is declared before the list's scope opens, so the list is destroyed before NSS
    // is shut down.
    NssSession session(where);
    QList<StoredCertificate> found;
    {
        // The user list holds only certificates whose private key is in the store, each one once.
        // A null list gives an empty result rather than an error.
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
            entry.serialBytes = serialOf(cert);
            found.append(entry);
        }
    }
    return found;
}

std::optional<CertificateDetails> NssCertificateStore::findBySerial(const QByteArray& serialBytes)
{
    const QString where = folder();
    const QFileInfo info(where);
    if (!info.isDir())
        failToOpen(where,
                   info.exists() ? QStringLiteral("não é uma pasta") : QStringLiteral("a pasta não existe"));

    const QByteArray wanted = significant(serialBytes);
    NssSession session(where);
    std::optional<CertificateDetails> found;
    {
        // This walk covers every certificate, with or without a key, and ends at the first serial
        // match because of !found in the loop condition.
        std::unique_ptr<CERTCertList, CertListDeleter> all(PK11_ListCerts(PK11CertListUnique, nullptr));
        for (CERTCertListNode* node = all ? CERT_LIST_HEAD(all.get()) : nullptr;
             node && !CERT_LIST_END(node, all.get()) && !found; node = CERT_LIST_NEXT(node)) {
            CERTCertificate* cert = node->cert;
            if (significant(serialOf(cert)) != wanted)
                continue;
            CertificateDetails details;
            // The serial is kept as it is encoded in the certificate, not in its trimmed form.
            details.serialBytes = serialOf(cert);
            PRTime notBefore = 0;
            PRTime notAfter = 0;
            if (CERT_GetCertTimes(cert, &notBefore, &notAfter) == SECSuccess) {
                details.notBefore = utc(notBefore);
                details.notAfter = utc(notAfter);
            }
            details.commonName = issuedTo(cert);
            details.cnpj = cnpjFromAltNames(cert);
            if (details.cnpj.isEmpty())
                details.cnpj = icp::cnpjFromCommonName(details.commonName);
            found = details;
        }
        // A second walk, over the certificates that have a key, sets hasPrivateKey only when the
        // same serial appears there too.
        if (found) {
            // The user list holds the certificates whose private key is in the
            // store; asking for the key itself would need the store's password.
            std::unique_ptr<CERTCertList, CertListDeleter> withKey(
                PK11_ListCerts(PK11CertListUserUnique, nullptr));
            for (CERTCertListNode* node = withKey ? CERT_LIST_HEAD(withKey.get()) : nullptr;
                 node && !CERT_LIST_END(node, withKey.get()); node = CERT_LIST_NEXT(node))
                if (significant(serialOf(node->cert)) == wanted)
                    found->hasPrivateKey = true;
        }
    }
    return found;
}

} // namespace pdv
