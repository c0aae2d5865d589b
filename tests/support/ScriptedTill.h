#pragma once

#include "store/TillEnvironment.h"

#include <QMap>

// A till for the window's tests of "Conferir": every path a folder unless the
// test says otherwise, every file an image, any certificate serial found, valid
// and with its key. The checks themselves are tested against the real till
// elsewhere; here only what the window shows of them matters.
class ScriptedTill final : public store::TillEnvironment
{
public:
    QMap<QString, store::PathKind> paths; // the rest are folders
    int* backofficeAsked = nullptr;       // counts the questions to the back office

    QDateTime now() override { return QDateTime::currentDateTimeUtc(); }
    store::PathKind pathKind(const QString& path) override
    {
        return paths.value(path, store::PathKind::Folder);
    }
    bool isReadableImage(const QString&) override { return true; }
    QString certificateStoreName() override { return QStringLiteral("/tmp/nssdb"); }
    std::optional<store::CertificateFacts> findCertificate(const QByteArray& serialBytes) override
    {
        store::CertificateFacts facts;
        facts.serialBytes = serialBytes;
        facts.hasPrivateKey = true;
        facts.notBefore = now().addYears(-1);
        facts.notAfter = now().addYears(1);
        facts.commonName = QStringLiteral("MERCADO BOM PRECO LTDA");
        facts.cnpj = QStringLiteral("12345678000195");
        return facts;
    }
    QString backofficeFailure(const QString&, const QString&) override
    {
        if (backofficeAsked)
            ++*backofficeAsked;
        return QStringLiteral("não devia ter sido perguntado");
    }
    std::optional<bool> clockSynchronised() override { return true; }
    bool forEachName(const QString&, const NameVisitor&) override { return true; }
};
