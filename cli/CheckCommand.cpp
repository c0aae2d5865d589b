// pdvconfig conferir: the stored settings checked against this till, reported
// as a monitoring plugin reports, so that Nagios, Icinga, Zabbix or an NRPE or
// SSH check runs it unchanged: exit 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN
// (nothing could be checked); the first line "PDVCONFIG <STATE> - summary |
// performance data", then one line per finding. --json prints one object.
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/Interruption.h"
#include "cli/TerminalDatabase.h"
#include "cli/TillFacts.h"
#include "cli/Version.h"
#include "core/Error.h"
#include "store/IssuerLookup.h"
#include "store/SettingsChecks.h"
#include "store/SettingsRow.h"
#include "store/SettingsSave.h"
#include "till/TillSystem.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace cli {

namespace {

const QString kJson = QStringLiteral("--json");
const QString kOffline = QStringLiteral("--sem-rede");
const QString kCertificates = QStringLiteral("--certificados");
const QString kTimeLimit = QStringLiteral("--tempo-limite");
const QString kList = QStringLiteral("--listar");
const QString kServer = QStringLiteral("--servidor");

// The monitoring plugins' convention: a check answers within its time limit.
constexpr int kDefaultTimeLimitSeconds = 10;
// The back office's connection gets at most this, and never more than what is left.
constexpr int kBackofficeSeconds = 5;

const char* stateName(MonitoringExit exit)
{
    switch (exit) {
    case MonitoringOk:
        return "OK";
    case MonitoringWarning:
        return "WARNING";
    case MonitoringCritical:
        return "CRITICAL";
    case MonitoringUnknown:
        break;
    }
    return "UNKNOWN";
}

MonitoringExit exitOf(const store::CheckReport& report)
{
    const std::optional<store::Severity> worst = report.worst();
    if (!worst)
        return MonitoringOk;
    return *worst == store::Severity::Critical ? MonitoringCritical : MonitoringWarning;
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

// "2 críticos, 1 aviso: NFCE_TOKEN (Token), ...": what to fix, the gravest first.
QString summary(const store::CheckReport& report)
{
    const store::FindingCounts counts = store::countFindings(report);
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

// The monitoring plugins' range syntax, 'label'=value;warn;crit: a range
// "31:" alerts below 31, a bare "0" alerts above 0. The certificate's days left
// warn at 30 and below (the expiring rule) and are critical below 0 (ended);
// any critical finding is critical, any warning a warning: read by a
// monitoring system, the data give the state the first line gives. Without a
// certificate to look at (SAT mode, not found) its days are left out, as
// the convention's "U" is not read by every parser.
QString performanceData(const store::CheckReport& report)
{
    const store::FindingCounts counts = store::countFindings(report);
    QString data;
    if (report.certificateDaysLeft)
        data = QStringLiteral("certificado_dias=%1;31:;0: ").arg(*report.certificateDaysLeft);
    return data + QStringLiteral("criticos=%1;;0 avisos=%2;0 nao_conferidos=%3")
                      .arg(counts.critical)
                      .arg(counts.warnings)
                      .arg(counts.unchecked);
}

void printText(Output& out, MonitoringExit exit, const store::CheckReport& report)
{
    const QString first = exit == MonitoringUnknown
                              ? QStringLiteral("não foi possível conferir: %1").arg(report.unknown)
                              : summary(report);
    out.print(QStringLiteral("PDVCONFIG %1 - %2 | %3\n")
                  .arg(QLatin1String(stateName(exit)), first, performanceData(report)));
    for (const store::Finding& f : report.findings)
        out.print(QStringLiteral("%1 %2: %3\n").arg(severityLabel(f.severity), named(f), f.message));
}

void printJson(Output& out, MonitoringExit exit, const store::CheckReport& report, const QString& error,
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
    // Which till said it, with which program, when: a fleet's collector keeps
    // answers from many tills side by side.
    object.insert(QStringLiteral("host"), QSysInfo::machineHostName());
    object.insert(QStringLiteral("versao"), QLatin1String(PDVCONFIG_VERSION));
    object.insert(QStringLiteral("hora"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    object.insert(QStringLiteral("caixa"), till); // for pdvconfig frota
    out.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString severityWord(store::Severity severity)
{
    return severity == store::Severity::Critical ? QStringLiteral("crítico") : QStringLiteral("aviso");
}

// Markdown's cell: a '|' would end it.
QString cell(const QString& text)
{
    return QString(text).replace(u'|', QStringLiteral("\\|"));
}

// The table of rules, one row each: a Markdown table (the README's is this
// output), or a JSON array with --json.
int listRules(bool json, Context& context)
{
    if (json) {
        QJsonArray rules;
        for (const store::Check& check : store::checkTable())
            rules.append(
                QJsonObject{{QStringLiteral("id"), QLatin1String(check.id)},
                            {QStringLiteral("coluna"), check.column ? check.column->name() : QString()},
                            {QStringLiteral("regra"), QString::fromUtf8(check.rule)},
                            {QStringLiteral("quando"), QString::fromUtf8(check.condition)},
                            {QStringLiteral("gravidade"), store::severityName(check.severity)},
                            {QStringLiteral("fonte"), QString::fromUtf8(check.source)}});
        // One object, as every answer of the command.
        context.out.write(
            QJsonDocument(QJsonObject{{QStringLiteral("regras"), rules}}).toJson(QJsonDocument::Indented));
        return MonitoringOk;
    }
    context.out.print(QStringLiteral("| Regra | Coluna | O que confere | Quando | Gravidade | Fonte |\n"
                                     "|---|---|---|---|---|---|\n"));
    for (const store::Check& check : store::checkTable())
        context.out.print(
            QStringLiteral("| `%1` | %2 | %3 | %4 | %5 | %6 |\n")
                .arg(QLatin1String(check.id),
                     check.column ? QStringLiteral("`%1`").arg(check.column->name()) : QStringLiteral("—"),
                     cell(QString::fromUtf8(check.rule)), cell(QString::fromUtf8(check.condition)),
                     severityWord(check.severity), cell(QString::fromUtf8(check.source))));
    return MonitoringOk;
}

// Nothing could be checked: UNKNOWN, said on the standard output, where a
// monitoring system reads it.
int reportUnknown(bool json, const QString& error, Context& context)
{
    if (json)
        printJson(context.out, MonitoringUnknown, {}, error);
    else
        context.out.print(QStringLiteral("PDVCONFIG UNKNOWN - não foi possível conferir: %1\n").arg(error));
    return MonitoringUnknown;
}

// The till as the checks see it, saying before each question what the check
// waits for, so that a time limit run out names it; and the back office given
// no more than the time left.
class WatchedTill final : public store::TillEnvironment
{
public:
    WatchedTill(till::TillSystem& till, const QElapsedTimer& started, int limitSeconds)
        : m_till(till), m_started(started), m_limitSeconds(limitSeconds)
    {}

    QDateTime now() override { return m_till.now(); }
    store::PathKind pathKind(const QString& path) override
    {
        running::waitFor(QStringLiteral("o caminho \"%1\"").arg(path));
        return m_till.pathKind(path);
    }
    bool isReadableImage(const QString& path) override
    {
        running::waitFor(QStringLiteral("o arquivo \"%1\"").arg(path));
        return m_till.isReadableImage(path);
    }
    QString certificateStoreName() override { return m_till.certificateStoreName(); }
    std::optional<store::CertificateFacts> findCertificate(const QByteArray& serialBytes) override
    {
        running::waitFor(
            QStringLiteral("o repositório de certificados \"%1\"").arg(m_till.certificateStoreName()));
        return m_till.findCertificate(serialBytes);
    }
    QString backofficeFailure(const QString& server, const QString& database) override
    {
        running::waitFor(QStringLiteral("o servidor da retaguarda em %1").arg(server));
        // The connection gives up a second before the limit, so that its
        // failure is a finding and the check still answers.
        const int left = m_limitSeconds - int(m_started.elapsed() / 1000) - 1;
        m_till.setConnectSeconds(std::max(1, std::min(kBackofficeSeconds, left)));
        return m_till.backofficeFailure(server, database);
    }
    std::optional<bool> clockSynchronised() override { return m_till.clockSynchronised(); }
    bool forEachName(const QString& folder, const NameVisitor& visit) override
    {
        running::waitFor(QStringLiteral("a pasta \"%1\"").arg(folder));
        return m_till.forEachName(folder, visit);
    }

private:
    till::TillSystem& m_till;
    const QElapsedTimer& m_started;
    int m_limitSeconds;
};

// The database server's clock, or nothing when it cannot be read: the clock
// rule then looks only at the till's time service.
std::optional<QDateTime> databaseClock(TerminalDatabase& terminal)
{
    try {
        db::Query clock(terminal.connection(), QStringLiteral("qr_relogio"));
        clock.setSql(terminal.mode() == store::FirebirdMode
                         ? QStringLiteral("select current_timestamp as AGORA from rdb$database")
                         : QStringLiteral("select getdate() as AGORA"));
        clock.open();
        const db::Value value = clock.field(QStringLiteral("AGORA")).value();
        clock.close();
        if (const auto* when = std::get_if<QDateTime>(&value); when && when->isValid())
            return *when;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QString databaseHost(const Invocation& invocation)
{
    return invocation.value(kServer, QStringLiteral("localhost"));
}

store::CheckReport checkTerminal(const Invocation& invocation, Context& context, int limitSeconds,
                                 QJsonObject& facts)
{
    QElapsedTimer started;
    started.start();
    running::waitFor(QStringLiteral("o banco do terminal em %1").arg(databaseHost(invocation)));
    // A monitoring system reads the first line, often with the standard error
    // merged in: nothing may come before it.
    TerminalDatabase terminal(invocation, context, TerminalDatabase::Announce::Quietly);
    const store::SettingsRow stored = terminal.storedRow(QStringLiteral("conferir"));

    db::Query issuers(terminal.connection(), QStringLiteral("qr_emitente"));
    const QString issuerCode = stored.indexOf(QStringLiteral("ID_EMITENTE")) < 0
                                   ? QString()
                                   : stored.field(QStringLiteral("ID_EMITENTE")).asString();
    const store::IssuerFacts issuer = store::readIssuerFacts(issuers, issuerCode);
    store::CheckOptions options;
    options.network = !invocation.has(kOffline);
    options.clock = true;
    options.databaseClock = databaseClock(terminal);
    terminal.connection().close();

    till::TillSystem system(invocation.value(kCertificates));
    WatchedTill till(system, started, limitSeconds);
    store::CheckReport report = store::checkSettings(stored, issuer, till, options);
    facts = tillFacts(&stored, &issuer, &report);
    return report;
}

void printAnswer(Output& out, bool json, MonitoringExit exit, const store::CheckReport& report,
                 const QJsonObject& facts)
{
    if (json)
        printJson(out, exit, report, report.unknown, facts);
    else
        printText(out, exit, report);
}

// "10" -> 10; nothing for what is not a whole number of seconds from 1 to a day.
std::optional<int> timeLimitOf(const Invocation& invocation)
{
    if (!invocation.has(kTimeLimit))
        return kDefaultTimeLimitSeconds;
    bool ok = false;
    const int seconds = invocation.value(kTimeLimit).toInt(&ok);
    if (!ok || seconds < 1 || seconds > 24 * 60 * 60)
        return std::nullopt;
    return seconds;
}

int runCheck(const Invocation& invocation, Context& context)
{
    const bool json = invocation.has(kJson);
    if (invocation.has(kList))
        return listRules(json, context);
    if (invocation.has(kCertificates) && invocation.value(kCertificates).isEmpty())
        return reportUnknown(
            json, QStringLiteral("A pasta de --certificados está vazia. Veja pdvconfig --help."), context);
    const std::optional<int> limit = timeLimitOf(invocation);
    if (!limit)
        return reportUnknown(json,
                             QStringLiteral("O tempo-limite \"%1\" não é um número de segundos de 1 a 86400. "
                                            "Veja pdvconfig --help.")
                                 .arg(invocation.value(kTimeLimit)),
                             context);
    startTimeLimit(*limit);
    store::CheckReport report;
    QJsonObject facts;
    QString failure;
    try {
        report = checkTerminal(invocation, context, *limit, facts);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // From here the answer is the command's own; a signal now changes nothing.
    if (!running::claimAnswer())
        return MonitoringUnknown;
    if (!failure.isEmpty())
        return reportUnknown(json, failure, context);
    // A fault found is a fault, whatever could not be looked at; otherwise what
    // could not be looked at leaves the state unknown, never a fault of the till.
    const MonitoringExit found = exitOf(report);
    const MonitoringExit exit =
        found == MonitoringCritical || report.unknown.isEmpty() ? found : MonitoringUnknown;
    printAnswer(context.out, json, exit, report, facts);
    return exit;
}

// A signal, or the time limit run out: UNKNOWN, naming what the check waited for.
int interruptCheck(const Interruption& why, const Invocation& invocation, Context& context)
{
    const int exit = reportUnknown(invocation.has(kJson), interruptionText(why), context);
    context.out.flush();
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
        {kTimeLimit, QStringLiteral("SEGUNDOS"),
         QStringLiteral("responde UNKNOWN se não terminar nesse tempo (padrão: 10)"), false,
         QStringLiteral("-t")},
        {kList, {}, QStringLiteral("lista as regras conferidas (uma tabela; com --json, JSON)")},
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
        {{MonitoringOk, QStringLiteral("OK: nada a corrigir")},
         {MonitoringWarning, QStringLiteral("WARNING: só avisos")},
         {MonitoringCritical, QStringLiteral("CRITICAL: o terminal não vende como deveria")},
         {MonitoringUnknown,
          QStringLiteral("UNKNOWN: não foi possível conferir (sem banco, sem linha de parâmetros, "
                         "repositório de certificados ilegível, opção errada, tempo-limite esgotado, "
                         "SIGTERM ou SIGINT)")}},
        runCheck,
        [](const QStringList& arguments, const QString& error, Context& context) {
            return reportUnknown(arguments.contains(kJson), error, context);
        },
        interruptCheck,
    };
}

} // namespace cli
