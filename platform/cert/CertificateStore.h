#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pdv {

// A certificate of the technician's personal store that has its private key
// there, as the certificate chooser needs it.
struct StoredCertificate
{
    QString issuedTo;       // the subject's common name
    QString friendlyName;   // the store's nickname for it
    QDate expires;          // last day of validity, local time
    QByteArray serialBytes; // the serial number's bytes as encoded in the certificate
};

// Any certificate of the store, with what a check of the settings looks at.
struct CertificateDetails
{
    QByteArray serialBytes;
    bool hasPrivateKey = false;
    QDateTime notBefore; // UTC
    QDateTime notAfter;  // UTC
    QString commonName;
    QString cnpj; // 14 characters (numeric or alphanumeric), from the ICP-Brasil otherName or a CN
                  // "NAME:CNPJ"; empty when none
};

// The store cannot be read at all (missing, no permission, not a store): the
// message names the user, the folder and the cause. Nothing in it can be
// looked at, which a check reports as unknown rather than as a fault.
class StoreUnreadable : public Error
{
public:
    using Error::Error;
};

// The current user's personal certificate store. On Linux it is the user's NSS
// database; another platform puts its own system store in its place.
class CertificateStore
{
public:
    virtual ~CertificateStore() = default;
    // Every certificate that has a private key in the store. Throws pdv::Error
    // when the store cannot be opened.
    virtual QList<StoredCertificate> personalCertificates() = 0;
    // The certificate whose serial is these bytes (leading zero bytes aside),
    // with or without its key. Throws pdv::Error when the store cannot be opened.
    virtual std::optional<CertificateDetails> findBySerial(const QByteArray& serialBytes) = 0;
};

} // namespace pdv
