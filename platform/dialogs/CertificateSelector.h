#pragma once

#include "platform/cert/CertificateStore.h"

#include <QString>
#include <memory>

namespace pdv {
class Dialogs;
}

// Stand-in for the invoice component's certificate selection: lets the
// technician choose a personal certificate and gives back its serial number as
// upper-case hexadecimal, or empty text when nothing was chosen.
class CertificateSelector
{
public:
    // Uses the current user's personal store.
    CertificateSelector();
    explicit CertificateSelector(std::unique_ptr<pdv::CertificateStore> store);
    ~CertificateSelector();

    QString selecionarCertificado(pdv::Dialogs& dialogs);

    // The certificate chosen last, kept as the component's current one.
    QString numeroSerie() const { return m_numeroSerie; }
    const pdv::StoredCertificate& certificado() const { return m_certificado; }

    // The serial's bytes, most significant first, two upper-case hex digits
    // each, leading zero bytes kept.
    static QString serialText(const QByteArray& serialBytes);

private:
    std::unique_ptr<pdv::CertificateStore> m_store;
    QString m_numeroSerie;
    pdv::StoredCertificate m_certificado;
};
