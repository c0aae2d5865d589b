// pdvconfig conferir: the stored settings checked against this till, reported
// as a monitoring plugin reports, so that Nagios, Icinga, Zabbix or an NRPE or
// SSH check runs it unchanged: exit 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN
// (nothing could be checked); the first line "PDVCONFIG <STATE> - summary |
// performance data", then one line per finding. --json prints one object.
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/TerminalDatabase.h"
#include "cli/TillFacts.h"
#include "core/Error.h"
#include "store/IssuerLookup.h"
#include "store/SettingsChecks.h"
#include "store/SettingsRow.h"
#include "store/SettingsSave.h"
#include "till/TillSystem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

enum CheckExit : int { CheckOk = 0, CheckWarning = 1, CheckCritical = 2, CheckUnknown = 3 };

const QString kJson = QStringLiteral("--json");
const QString kOffline = QStringLiteral("--sem-rede");
const QString kCertificates = QStringLiteral("--certificados");

const char* stateName(CheckExit exit)
{
    switch (exit) {
    case CheckOk:
        return "OK";
    case CheckWarning:
        return "WARNING";
    case CheckCritical:
        return "CRITICAL";
    case CheckUnknown:
        break;
    }
    return "UNKNOWN";
}

CheckExit exitOf(const store::CheckReport& report)
{
    const std::optional<store::Severity> worst = report.worst();
    if (!worst)
        return CheckOk;
    return *worst == store::Severity::Critical ? CheckCritical : CheckWarning;
}

QString counted(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

QString named(const store::Finding& finding)
{
    return QStringLiteral("%1 (%2)").arg(finding.columnName(), finding.caption());
}

QString severityLabel(store::Severity severity)
{
    switch (severity) {
    case store::Severity::Critical:
        return QStringLiteral("CRÍTICO");
    case store::Severity::Warning:
        return QStringLiteral("AVISO");
    case store::Severity::NotChecked:
        break;
    }
    return QStringLiteral("NÃO CONFERIDO");
}

struct Counts
{
    int critical = 0;
    int warnings = 0;
    int unchecked = 0;
};

Counts countsOf(const store::CheckReport& report)
{
    Counts counts;
    for (const store::Finding& f : report.findings)
        ++(f.severity == store::Severity::Critical  ? counts.critical
           : f.severity == store::Severity::Warning ? counts.warnings
                                                    : counts.unchecked);
    return counts;
}

// "2 críticos, 1 aviso: NFCE_TOKEN (Token), ...": what to fix, the gravest first.
QString summary(const store::CheckReport& report)
{
    const Counts counts = countsOf(report);
    QStringList named_;
    for (store::Severity severity : {store::Severity::Critical, store::Severity::Warning})
        for (const store::Finding& f : report.findings)
            if (f.severity == severity && !named_.contains(named(f)))
                named_ << named(f);
    QStringList parts;
    if (counts.critical)
        parts << counted(counts.critical, "crítico", "críticos");
    if (counts.warnings)
        parts << counted(counts.warnings, "aviso", "avisos");
    QString text = parts.isEmpty() ? QStringLiteral("configurações conferidas, nada a corrigir")
                                   : parts.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                                         named_.join(QStringLiteral(", "));
    if (counts.unchecked)
        text += QStringLiteral(" (%1)").arg(
            counted(counts.unchecked, "valor não conferido", "valores não conferidos"));
    return text;
}

// The certificate's days left with the warning and critical thresholds ("U"
// where there is no certificate to look at), and the findings counted.
QString performanceData(const store::CheckReport& report)
{
    const Counts counts = countsOf(report);
    const QString days =
        report.certificateDaysLeft ? QString::number(*report.certificateDaysLeft) : QStringLiteral("U");
    return QStringLiteral("certificado_dias=%1;30;0 criticos=%2 avisos=%3 nao_conferidos=%4")
        .arg(days)
        .arg(counts.critical)
        .arg(counts.warnings)
        .arg(counts.unchecked);
}

void printText(Output& out, CheckExit exit, const store::CheckReport& report)
{
    out.print(QStringLiteral("PDVCONFIG %1 - %2 | %3\n")
                  .arg(QLatin1String(stateName(exit)), summary(report), performanceData(report)));
    for (const store::Finding& f : report.findings)
        out.print(QStringLiteral("%1 %2: %3\n").arg(severityLabel(f.severity), named(f), f.message));
}

void printJson(Output& out, CheckExit exit, const store::CheckReport& report, const QString& error,
               const QJsonObject& till = tillFacts(nullptr, nullptr, nullptr))
{
    QJsonArray findings;
    for (const store::Finding& f : report.findings)
        findings.append(QJsonObject{{QStringLiteral("coluna"), f.columnName()},
                                    {QStringLiteral("rotulo"), f.caption()},
                                    {QStringLiteral("gravidade"), store::severityName(f.severity)},
                                    {QStringLiteral("mensagem"), f.message}});
    QJsonObject object{{QStringLiteral("estado"), QLatin1String(stateName(exit))},
                       {QStringLiteral("achados"), findings}};
    if (report.certificateDaysLeft)
        object.insert(QStringLiteral("certificado_dias"), *report.certificateDaysLeft);
    if (!error.isEmpty())
        object.insert(QStringLiteral("erro"), error);
    object.insert(QStringLiteral("caixa"), till); // for pdvconfig frota
    out.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Nothing could be checked: UNKNOWN, said on the standard output, where a
// monitoring system reads it.
int reportUnknown(bool json, const QString& error, Context& context)
{
    if (json)
        printJson(context.out, CheckUnknown, {}, error);
    else
        context.out.print(QStringLiteral("PDVCONFIG UNKNOWN - não foi possível conferir: %1\n").arg(error));
    return CheckUnknown;
}

store::CheckReport checkTerminal(const Invocation& invocation, Context& context, QJsonObject& facts)
{
    // A monitoring system reads the first line, often with the standard error
    // merged in: nothing may come before it.
    TerminalDatabase terminal(invocation, context, TerminalDatabase::Announce::Quietly);
    const store::SettingsRow stored = terminal.storedRow(QStringLiteral("conferir"));

    db::Query issuers(terminal.connection(), QStringLiteral("qr_emitente"));
    const QString issuerCode = stored.indexOf(QStringLiteral("ID_EMITENTE")) < 0
                                   ? QString()
                                   : stored.field(QStringLiteral("ID_EMITENTE")).asString();
    const store::IssuerFacts issuer = store::readIssuerFacts(issuers, issuerCode);
    terminal.connection().close();

    till::TillSystem till(invocation.value(kCertificates));
    store::CheckOptions options;
    options.network = !invocation.has(kOffline);
    store::CheckReport report = store::checkSettings(stored, issuer, till, options);
    facts = tillFacts(&stored, &issuer, &report);
    return report;
}

int runCheck(const Invocation& invocation, Context& context)
{
    const bool json = invocation.has(kJson);
    if (invocation.has(kCertificates) && invocation.value(kCertificates).isEmpty())
        return reportUnknown(
            json, QStringLiteral("A pasta de --certificados está vazia. Veja pdvconfig --help."), context);
    store::CheckReport report;
    QJsonObject facts;
    try {
        report = checkTerminal(invocation, context, facts);
    } catch (const std::exception& e) {
        return reportUnknown(json, QString::fromUtf8(e.what()), context);
    }
    const CheckExit exit = exitOf(report);
    if (json)
        printJson(context.out, exit, report, QString(), facts);
    else
        printText(context.out, exit, report);
    return exit;
}

} // namespace

Command checkCommand()
{
    std::vector<Option> options = {
        {kJson, {}, QStringLiteral("um objeto JSON: estado e achados")},
        {kOffline, {}, QStringLiteral("não tenta conectar ao servidor da retaguarda")},
        {kCertificates, QStringLiteral("PASTA"),
         QStringLiteral("repositório NSS dos certificados (padrão: ~/.pki/nssdb)")},
    };
    for (const Option& option : databaseOptions())
        options.push_back(option);
    return {
        QStringLiteral("conferir"),
        QString(),
        QStringLiteral("confere os parâmetros gravados contra este terminal (certificado,"),
        {QStringLiteral("CSC, pastas, portas, emitente, retaguarda), como um plugin de monitoração:"),
         QStringLiteral("\"PDVCONFIG OK|WARNING|CRITICAL|UNKNOWN - resumo | desempenho\","),
         QStringLiteral("depois um achado por linha: GRAVIDADE COLUNA (rótulo): mensagem")},
        options,
        {{CheckOk, QStringLiteral("OK: nada a corrigir")},
         {CheckWarning, QStringLiteral("WARNING: só avisos")},
         {CheckCritical, QStringLiteral("CRITICAL: o terminal não vende como deveria")},
         {CheckUnknown,
          QStringLiteral("UNKNOWN: não foi possível conferir (sem banco, sem linha de parâmetros, "
                         "opção errada)")}},
        runCheck,
        [](const QStringList& arguments, const QString& error, Context& context) {
            return reportUnknown(arguments.contains(kJson), error, context);
        },
    };
}

} // namespace cli
