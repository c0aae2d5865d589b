#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <functional>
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
    // The holder's CNPJ, 14 characters (numeric, or alphanumeric under IN RFB
    // 2.229/2024): from the ICP-Brasil subject alternative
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
    // The user running the check may not look (a folder above it closed to
    // it): it may well be there for the till's own user.
    Forbidden,
};

// The certificate store cannot be read at all by the user running the check
// (missing, no permission, not a store); the message names user, folder and
// cause. A monitoring system reads it as UNKNOWN: the till may be right.
class UnreadableStore : public pdv::Error
{
public:
    using Error::Error;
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
    // significant), or nothing. Throws UnreadableStore when the store cannot
    // be read, pdv::Error when it fails otherwise.
    virtual std::optional<CertificateFacts> findCertificate(const QByteArray& serialBytes) = 0;

    // Connects to the back-office MySQL database as "Testar" does, giving up
    // after a few seconds; empty text when it answered, else the client's reason.
    virtual QString backofficeFailure(const QString& server, const QString& database) = 0;

    // Whether a time service keeps the system clock synchronised (the kernel's
    // view, adjtimex); nothing when it cannot be told.
    virtual std::optional<bool> clockSynchronised() = 0;

    // Calls `visit` with the name of each entry of `folder` (bytes as the
    // system gives them, without the folder), in no order; false when the folder
    // cannot be read. Names only: the files are never opened.
    using NameVisitor = std::function<void(const char* name, std::size_t length)>;
    virtual bool forEachName(const QString& folder, const NameVisitor& visit) = 0;
};

} // namespace store
