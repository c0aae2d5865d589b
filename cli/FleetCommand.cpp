// pdvconfig frota: a folder of conferir --json answers, one per till, read as
// one fleet, reported as a monitoring plugin reports (exit 0 OK, 1 WARNING, 2
// CRITICAL, 3 UNKNOWN; first line "PDVCONFIG <STATE> - summary | performance
// data"), with what no till sees alone.
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/FleetPage.h"
#include "cli/Interruption.h"
#include "core/Error.h"
#include "store/Fleet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace cli {

namespace {

// These names are shared by the table row, runFleet and both error handlers, so a --json request
// is honoured even when the command line fails to parse.
const QString kJson = QStringLiteral("--json");
const QString kHtml = QStringLiteral("--html");
const QString kMaxAge = QStringLiteral("--idade-maxima");

// exitOf never returns MonitoringUnknown. The UNKNOWN exit is left to reportUnknown, for a fleet
// that could not be read at all or was interrupted.
int exitOf(store::TillState state)
{
    switch (state) {
    case store::TillState::Ok:
        return MonitoringOk;
    case store::TillState::Warning:
        return MonitoringWarning;
    case store::TillState::Critical:
        return MonitoringCritical;
    case store::TillState::Unknown:
        break;
    }
    // A till that could not be checked is one to look at: the fleet warns.
    return MonitoringWarning;
}

// Pairs a count with the singular or plural word: counted(1, "caixa", "caixas") gives "1 caixa",
// and a count of 0 gives "0 caixas".
QString counted(qsizetype count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// Builds the performance data that follows the "|". The counts array is indexed by the enum's
// integer value. Fleet findings are split by their critical flag: 5 findings with 2 critical give
// achados_criticos=2 achados_avisos=3.
QString performanceData(const store::FleetReport& report)
{
    int critical = 0;
    for (const store::FleetFinding& f : report.findings)
        critical += f.critical ? 1 : 0;
    return QStringLiteral(
               "caixas=%1 ok=%2 warning=%3 critical=%4 unknown=%5 achados_criticos=%6 achados_avisos=%7")
        .arg(report.tills.size())
        .arg(report.counts[int(store::TillState::Ok)])
        .arg(report.counts[int(store::TillState::Warning)])
        .arg(report.counts[int(store::TillState::Critical)])
        .arg(report.counts[int(store::TillState::Unknown)])
        .arg(critical)
        .arg(int(report.findings.size()) - critical);
}

// The gravest finding of the fleet first, then the tills by state.
QString summary(const store::FleetReport& report)
{
    QStringList parts;
    // Only the first fleet finding is spelled out; the rest are only counted at the end.
    if (!report.findings.empty())
        parts << report.findings.front().message;
    QStringList states;
    // States are listed worst first, with Unknown ahead of Warning, and a state with no tills is
    // left out. For example, 1 Critical and 4 Ok give two entries after "5 caixas:".
    for (store::TillState state : {store::TillState::Critical, store::TillState::Unknown,
                                   store::TillState::Warning, store::TillState::Ok})
        if (report.counts[int(state)] > 0)
            states << QStringLiteral("%1 %2").arg(report.counts[int(state)]).arg(store::stateName(state));
    parts << QStringLiteral("%1: %2").arg(counted(qsizetype(report.tills.size()), "caixa", "caixas"),
                                          states.join(QStringLiteral(", ")));
    // With 3 findings the tail reads "mais 2 achados da frota", since the first is already shown.
    if (report.findings.size() > 1)
        parts << QStringLiteral("mais %1 da frota")
                     .arg(counted(qsizetype(report.findings.size()) - 1, "achado", "achados"));
    return parts.join(QStringLiteral("; "));
}

void printText(Output& out, const store::FleetReport& report)
{
    // The first line follows the plugin format: the fleet state, the summary, then the performance
    // data after " | ".
    out.print(QStringLiteral("PDVCONFIG %1 - %2 | %3\n")
                  .arg(store::stateName(report.state), summary(report), performanceData(report)));
    for (const store::FleetFinding& f : report.findings)
        out.print(QStringLiteral("%1 frota: %2\n")
                      .arg(f.critical ? QStringLiteral("CRÍTICO") : QStringLiteral("AVISO"), f.message));
    // Ok tills are skipped. Every other till gets one line that joins its error and its findings
    // with "; ".
    for (const store::TillAnswer& till : report.tills) {
        if (till.state == store::TillState::Ok)
            continue;
        QStringList what;
        if (!till.error.isEmpty())
            what << till.error;
        // nao_conferido findings are left out of these lines but kept in the JSON answer.
        for (const store::TillFinding& f : till.findings)
            if (f.severity != QLatin1String("nao_conferido"))
                what << QStringLiteral("%1: %2").arg(f.column, f.message);
        out.print(QStringLiteral("%1 %2: %3\n")
                      .arg(store::stateName(till.state), till.name, what.join(QStringLiteral("; "))));
    }
    QStringList versions;
    // Each entry is a version with the count of tills running it. The line is printed even when
    // there are no versions.
    for (const auto& [version, count] : report.versions)
        versions << QStringLiteral("%1 (%2)").arg(version).arg(count);
    out.print(QStringLiteral("Versões: %1\n").arg(versions.join(QStringLiteral(", "))));
    // A negative daysLeft means the certificate has already expired, so the day count is dropped
    // and only the CNPJ stays in the parentheses. daysLeft 10 gives "vence em <date> (10 dias,
    // CNPJ <cnpj>)".
    for (const store::Expiry& e : report.expiries)
        out.print(
            QStringLiteral("Certificado %1 %2 (%3): %4\n")
                .arg(e.daysLeft < 0 ? QStringLiteral("venceu em") : QStringLiteral("vence em"),
                     e.date.toString(Qt::ISODate),
                     e.daysLeft < 0
                         ? QStringLiteral("CNPJ %1").arg(e.cnpj)
                         : QStringLiteral("%1, CNPJ %2").arg(counted(e.daysLeft, "dia", "dias"), e.cnpj),
                     e.tills.join(QStringLiteral(", "))));
}

// Holds the same information as the text report, but every till is listed, Ok ones included, with
// all of its findings. Dates are given as ISO 8601 text.
QJsonObject jsonOf(const store::FleetReport& report)
{
    QJsonArray findings;
    for (const store::FleetFinding& f : report.findings)
        findings.append(QJsonObject{
            {QStringLiteral("gravidade"), f.critical ? QStringLiteral("critico") : QStringLiteral("aviso")},
            {QStringLiteral("mensagem"), f.message},
            {QStringLiteral("caixas"), QJsonArray::fromStringList(f.tills)}});
    QJsonObject states;
    // All four states appear here, zero counts included, unlike the text summary.
    for (store::TillState state : {store::TillState::Ok, store::TillState::Warning,
                                   store::TillState::Critical, store::TillState::Unknown})
        states.insert(store::stateName(state), report.counts[int(state)]);
    QJsonObject versions;
    for (const auto& [version, count] : report.versions)
        versions.insert(version, count);
    QJsonArray expiries;
    for (const store::Expiry& e : report.expiries)
        expiries.append(QJsonObject{{QStringLiteral("data"), e.date.toString(Qt::ISODate)},
                                    {QStringLiteral("dias"), e.daysLeft},
                                    {QStringLiteral("cnpj"), e.cnpj},
                                    {QStringLiteral("caixas"), QJsonArray::fromStringList(e.tills)}});
    QJsonArray tills;
    for (const store::TillAnswer& t : report.tills) {
        QJsonArray own;
        for (const store::TillFinding& f : t.findings)
            own.append(QJsonObject{{QStringLiteral("gravidade"), f.severity},
                                   {QStringLiteral("coluna"), f.column},
                                   {QStringLiteral("mensagem"), f.message}});
        tills.append(QJsonObject{{QStringLiteral("nome"), t.name},
                                 {QStringLiteral("estado"), store::stateName(t.state)},
                                 {QStringLiteral("antiga"), t.stale},
                                 {QStringLiteral("cnpj"), t.cnpj},
                                 {QStringLiteral("serie"), t.series},
                                 {QStringLiteral("numero"), t.number},
                                 {QStringLiteral("cod_caixa"), t.tillCode},
                                 {QStringLiteral("modo"), t.mode},
                                 {QStringLiteral("ambiente"), t.environment},
                                 {QStringLiteral("versao"), t.version},
                                 {QStringLiteral("conferido_em"), t.checkedAt.toString(Qt::ISODate)},
                                 {QStringLiteral("achados"), own}});
    }
    return QJsonObject{{QStringLiteral("estado"), store::stateName(report.state)},
                       {QStringLiteral("achados_da_frota"), findings},
                       {QStringLiteral("por_estado"), states},
                       {QStringLiteral("por_versao"), versions},
                       {QStringLiteral("vencimentos"), expiries},
                       {QStringLiteral("caixas"), tills}};
}

// Gives the UNKNOWN answer in both forms: a minimal JSON object carrying the error, or the
// plugin's single line. It returns the UNKNOWN exit code so that callers can return its result
// directly.
int reportUnknown(bool json, const QString& error, Context& context)
{
    if (json)
        context.out.write(QJsonDocument(QJsonObject{{QStringLiteral("estado"), QStringLiteral("UNKNOWN")},
                                                    {QStringLiteral("erro"), error}})
                              .toJson(QJsonDocument::Indented));
    else
        context.out.print(
            QStringLiteral("PDVCONFIG UNKNOWN - não foi possível ler a frota: %1\n").arg(error));
    return MonitoringUnknown;
}

void writePage(const QString& path, const QByteArray& page)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier page as it was.
    QSaveFile file(path);
    // A short write also counts as a failure. The error text comes from QSaveFile.
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit())
        throw pdv::Error(
            QStringLiteral("Não foi possível gravar a página %1: %2.").arg(path, file.errorString()));
}

int runFleet(const Invocation& invocation, Context& context)
{
    const bool json = invocation.has(kJson);
    store::FleetOptions options;
    // Option errors are answered as UNKNOWN on the standard output rather than raised, so the
    // monitoring system still gets a plugin answer. "0" and "abc" are refused, while "0.5" is
    // accepted as half an hour.
    if (invocation.has(kMaxAge)) {
        bool ok = false;
        options.maxAgeHours = invocation.value(kMaxAge).toDouble(&ok);
        if (!ok || options.maxAgeHours <= 0)
            return reportUnknown(
                json,
                QStringLiteral("--idade-maxima espera horas, um número maior que zero; veio \"%1\".")
                    .arg(invocation.value(kMaxAge)),
                context);
    }
    // Catches --html given without a file name, before the folder is read.
    if (invocation.has(kHtml) && invocation.value(kHtml).isEmpty())
        return reportUnknown(json, QStringLiteral("Falta o ARQUIVO de --html."), context);
    store::FleetReport report;
    try {
        // readFleet and writePage raise on failure. An empty folder is also turned into an error,
        // so it answers UNKNOWN instead of an OK for zero tills.
        report = store::readFleet(invocation.argument, options);
        if (report.tills.empty())
            throw pdv::Error(
                QStringLiteral("a pasta %1 não tem nenhuma resposta de conferir.").arg(invocation.argument));
        // The page is written before anything is printed, so a failed write yields only the
        // UNKNOWN answer, with no partial report in front of it.
        if (invocation.has(kHtml))
            writePage(invocation.value(kHtml), fleetPage(report, QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        // The same claim is made on the error path. When it fails, this path does not give the
        // answer, so nothing is printed here and the exit is UNKNOWN.
        if (!running::claimAnswer())
            return MonitoringUnknown;
        return reportUnknown(json, QString::fromUtf8(e.what()), context);
    }
    // From here the answer is the command's own; a signal now changes nothing.
    if (!running::claimAnswer())
        return MonitoringUnknown;
    // Output happens only after the claim, either as indented JSON or as plugin text. The exit
    // code follows the fleet's overall state.
    if (json)
        context.out.write(QJsonDocument(jsonOf(report)).toJson(QJsonDocument::Indented));
    else
        printText(context.out, report);
    return exitOf(report.state);
}

} // namespace

// Unlike the file commands, frota takes no database options and no time limit, and it uses the
// monitoring exit codes.
Command fleetCommand()
{
    return {
        QStringLiteral("frota"),
        QStringLiteral("PASTA"),
        QStringLiteral("lê as respostas de conferir --json de PASTA (uma por caixa, CAIXA.json) e"),
        {QStringLiteral("diz o que nenhum caixa vê sozinho: a mesma série em dois caixas de um CNPJ,"),
         QStringLiteral("o mesmo COD_CAIXA numa loja, respostas antigas, certificados a vencer")},
        {{kJson, {}, QStringLiteral("um objeto JSON: estado e achados")},
         {kHtml, QStringLiteral("ARQUIVO"),
          QStringLiteral("grava a frota numa página HTML que abre sem rede")},
         {kMaxAge, QStringLiteral("HORAS"),
          QStringLiteral("respostas mais antigas que isso são avisadas (padrão: 24)")}},
        {{MonitoringOk, QStringLiteral("OK: nada a corrigir")},
         {MonitoringWarning,
          QStringLiteral("WARNING: avisos (respostas antigas, arquivos estranhos, caixa sem conferir)")},
         {MonitoringCritical, QStringLiteral("CRITICAL: um caixa crítico, ou dois caixas na mesma série")},
         {MonitoringUnknown,
          QStringLiteral("UNKNOWN: não foi possível ler a frota (pasta, opção errada, SIGTERM ou SIGINT)")}},
        runFleet,
        [](const QStringList& arguments, const QString& error, Context& context) {
            // A command line that fails to parse still answers in the plugin format, as JSON when
            // --json is among the raw arguments.
            return reportUnknown(arguments.contains(kJson), error, context);
        },
        // A signal or the time limit: UNKNOWN, as a monitoring system expects.
        [](const Interruption& why, const Invocation& invocation, Context& context) {
            const int exit = reportUnknown(invocation.has(kJson), interruptionText(why), context);
            // The answer is flushed here so it has reached the stream before the exit code goes
            // back to the interruption's caller.
            context.out.flush();
            return exit;
        },
    };
}

} // namespace cli
