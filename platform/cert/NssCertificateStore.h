#pragma once

#include "platform/cert/CertificateStore.h"

namespace pdv {

// The per-user NSS database (the store that Chromium, Evolution and pk12util
// use on Linux), opened read-only for each listing and closed again, so that
// nothing stays loaded between two uses of the chooser.
class NssCertificateStore final : public CertificateStore
{
public:
    // The store folder; an empty folder means the current user's default one.
    explicit NssCertificateStore(QString folder = QString());

    // $HOME/.pki/nssdb, read at each call so a changed HOME is honoured.
    static QString defaultFolder();
    QString folder() const;

    QList<StoredCertificate> personalCertificates() override;
    std::optional<CertificateDetails> findBySerial(const QByteArray& serialBytes) override;

private:
    QString m_folder;
};

} // namespace pdv
