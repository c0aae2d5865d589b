#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace store {

// A certificate of the till's store, as the checks need to know it.
struct CertificateFacts
{
    QByteArray serialBytes; // as encoded in the certificate, most significant first
    bool hasPrivateKey = false;
    QDateTime notBefore; // UTC
    QDateTime notAfter;  // UTC
    QString commonName;  // the subject's CN
    // The holder's CNPJ, 14 digits: from the ICP-Brasil subject alternative
    // name (otherName 2.16.76.1.3.3), else from a CN "NAME:CNPJ"; empty when
    // the certificate names none.
    QString cnpj;
};

// What a path of the settings names on this till.
enum class PathKind {
    Missing,
    Folder,
    File,
    Device, // a character device: a serial port, a USB printer
    Other,
};

// Everything the checks look at outside the settings row: the till's files and
// folders, devices, certificate store, clock and network. The program hands the
// real one (till/TillSystem); tests hand a fake till. Only paths this platform
// can name are asked about: the checks themselves tell a Windows path or a COM
// port from a local one.
class TillEnvironment
{
public:
    virtual ~TillEnvironment() = default;

    virtual QDateTime now() = 0;
    virtual PathKind pathKind(const QString& path) = 0;
    // Whether the file is an image that Qt can read.
    virtual bool isReadableImage(const QString& path) = 0;

    // The store's name as the technician knows it (its folder), for messages.
    virtual QString certificateStoreName() = 0;
    // The certificate whose serial has these bytes (leading zero bytes not
    // significant), or nothing. Throws pdv::Error when the store cannot be
    // opened.
    virtual std::optional<CertificateFacts> findCertificate(const QByteArray& serialBytes) = 0;

    // Connects to the back-office MySQL database as "Testar" does, giving up
    // after a few seconds; empty text when it answered, else the client's reason.
    virtual QString backofficeFailure(const QString& server, const QString& database) = 0;
};

} // namespace store
