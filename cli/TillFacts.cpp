#include "cli/TillFacts.h"

#include "cli/Version.h"
#include "store/SettingsChecks.h"
#include "store/SettingsRow.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace cli {

namespace {

QString text(const store::SettingsRow& row, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return row.indexOf(name) < 0 ? QString() : row.field(name).asString().trimmed();
}

// The stored index as the window's items name it; the stored text where it
// is none of them, so that the fleet shows what is there.
QString itemName(const store::SettingsRow& row, const char* column, const char* first, const char* second)
{
    const QString stored = text(row, column);
    if (stored == QLatin1String("0"))
        return QLatin1String(first);
    if (stored == QLatin1String("1"))
        return QLatin1String(second);
    return stored;
}

} // namespace

QJsonObject tillFacts(const store::SettingsRow* stored, const store::IssuerFacts* issuer,
                      const store::CheckReport* report, const QDateTime& checkedAt)
{
    QJsonObject facts{{QStringLiteral("maquina"), QSysInfo::machineHostName()},
                      {QStringLiteral("versao"), QLatin1String(PDVCONFIG_VERSION)},
                      {QStringLiteral("conferido_em"),
                       checkedAt.toOffsetFromUtc(checkedAt.offsetFromUtc()).toString(Qt::ISODate)}};
    if (!stored || !stored->hasRow())
        return facts;
    facts.insert(QStringLiteral("serie"), text(*stored, "NFCE_SERIE"));
    facts.insert(QStringLiteral("numero"), text(*stored, "NFCE_NUMERO"));
    facts.insert(QStringLiteral("cod_caixa"), text(*stored, "COD_CAIXA"));
    facts.insert(QStringLiteral("modo"), itemName(*stored, "NFCE_SAT", "NFCE", "SAT"));
    facts.insert(QStringLiteral("ambiente"), itemName(*stored, "NFCE_AMBIENTE", "producao", "homologacao"));
    // The issuer's CNPJ as the till stores it; where its table has none, the
    // certificate's holder, which signs every note of the issuer.
    QString cnpj =
        issuer && issuer->read && issuer->exists && issuer->hasCnpjColumn ? issuer->cnpj : QString();
    if (cnpj.trimmed().isEmpty() && report)
        cnpj = report->certificateCnpj;
    cnpj.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (!cnpj.isEmpty())
        facts.insert(QStringLiteral("cnpj"), cnpj);
    if (report && report->certificateNotAfter)
        facts.insert(QStringLiteral("certificado_validade"),
                     report->certificateNotAfter->toUTC().toString(Qt::ISODate));
    return facts;
}

} // namespace cli
