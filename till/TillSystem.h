#pragma once

#include "store/TillEnvironment.h"

#include <QString>

namespace till {

// The till the program runs on: its files and devices through the system, the
// NSS certificate store the chooser reads, the clock, and the back office
// through the MySQL client.
class TillSystem final : public store::TillEnvironment
{
public:
    // The NSS store folder; empty for the current user's default one.
    explicit TillSystem(QString certificateFolder = QString(), int connectSeconds = 5);

    // How long the back office's connection may take, from the next question on.
    void setConnectSeconds(int seconds) { m_connectSeconds = seconds; }

    QDateTime now() override;
    store::PathKind pathKind(const QString& path) override;
    bool isReadableImage(const QString& path) override;
    QString certificateStoreName() override;
    std::optional<store::CertificateFacts> findCertificate(const QByteArray& serialBytes) override;
    QString backofficeFailure(const QString& server, const QString& database) override;
    std::optional<bool> clockSynchronised() override;
    bool forEachName(const QString& folder, const NameVisitor& visit) override;

private:
    QString m_certificateFolder;
    int m_connectSeconds;
};

} // namespace till
