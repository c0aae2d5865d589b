/*
 * Lists the store's personal certificates, asks through the dialogs which one to use, and keeps
 * the choice together with its serial as text. By default the selector reads the NSS store.
 */
#include "platform/dialogs/CertificateSelector.h"

#include "platform/app/Dialogs.h"
#include "platform/cert/NssCertificateStore.h"

CertificateSelector::CertificateSelector() : CertificateSelector(std::make_unique<pdv::NssCertificateStore>())
{}

CertificateSelector::CertificateSelector(std::unique_ptr<pdv::CertificateStore> store)
    : m_store(std::move(store))
{}

CertificateSelector::~CertificateSelector() = default;

QString CertificateSelector::serialText(const QByteArray& serialBytes)
{
    // toHex gives two digits per byte and keeps leading zero bytes, so bytes 0x0A 0xFF give "0AFF"
    // after upper-casing.
    return QString::fromLatin1(serialBytes.toHex()).toUpper();
}

QString CertificateSelector::selecionarCertificado(pdv::Dialogs& dialogs)
{
    const QList<pdv::StoredCertificate> certificates = m_store->personalCertificates();
    QList<pdv::CertificateEntry> entries;
    entries.reserve(certificates.size());
    for (const pdv::StoredCertificate& certificate : certificates)
        entries.append({certificate.issuedTo, certificate.friendlyName, certificate.expires});

    const int chosen =
        dialogs.selectCertificate(QStringLiteral("Selecione um Certificado"),
                                  QStringLiteral("Selecione o Certificado que deseja utilizar:"), entries);
    // A cancel gives -1. An index beyond the list is treated the same way, and the previous choice
    // is kept.
    if (chosen < 0 || chosen >= certificates.size())
        return {};
    // The certificate and its serial are stored only after a valid choice.
    m_certificado = certificates.at(chosen);
    m_numeroSerie = serialText(m_certificado.serialBytes);
    return m_numeroSerie;
}
