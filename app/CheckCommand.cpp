/*
 * Runs the "conferir" command end to end. runCheckCommand parses the options with parseCheck, and
 * checkTerminal reads the settings row and the issuer from the terminal database and checks them
 * against the till. exitOf then maps the worst finding to an exit code, and printText or printJson
 * writes the report to the standard output. Every exception, usage errors included, becomes
 * UNKNOWN (3) with its message on the standard output, in the chosen format, so a monitoring
 * runner always gets a state line or object.
 */
#include "app/CheckCommand.h"

#include "app/Commands.h"
#include "platform/app/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/ConnectionChain.h"
#include "store/IssuerLookup.h"
#include "store/SettingsChecks.h"
#include "store/SettingsRow.h"
#include "store/SettingsSave.h"
#include "till/TillSystem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The options of "conferir"; a parse with no options checks localhost with the network allowed.
struct CheckInvocation
{
    bool help = false;
    bool json = false;
    bool network = true;
    QString certificates; // empty: the chooser's own store
    QString server = QStringLiteral("localhost");
};

// Thrown as pdv::Error, so runCheckCommand reports a usage mistake as UNKNOWN, not with a separate
// usage exit code.
[[noreturn]] void usageError(const QString& message)
{
    throw pdv::Error(message + QStringLiteral(" Veja pdvconfig --help."));
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const QStringList& arguments, qsizetype& i, const QString& name, QString& value)
{
    const QString& argument = arguments[i];
    if (argument == name) {
        // The pre-increment moves the caller's index onto the value, so parseCheck's loop then
        // steps past it; a name as the last argument has no value and is a usage error.
        if (++i == arguments.size())
            usageError(QStringLiteral("Falta o valor depois de %1.").arg(name));
        value = arguments[i];
        return true;
    }
    // The value is everything after "=": "--certificados=/srv/nss" gives "/srv/nss", and
    // "--servidor=" gives an empty string, rejected later in parseCheck.
    if (argument.startsWith(name + u'=')) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    return false;
}

// The command word "conferir" itself lands in `positional`, so a second positional is the first
// extra one. "-" starts with '-' and is reported as an unknown option.
CheckInvocation parseCheck(const QStringList& arguments)
{
    CheckInvocation invocation;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(u'-'))
            positional << argument;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            invocation.help = true;
        else if (argument == QLatin1String("--json"))
            invocation.json = true;
        else if (argument == QLatin1String("--sem-rede"))
            invocation.network = false;
        else if (optionValue(arguments, i, QStringLiteral("--servidor"), invocation.server))
            continue;
        else if (optionValue(arguments, i, QStringLiteral("--certificados"), invocation.certificates)) {
            // An empty folder would mean the chooser's own store, so an explicit empty value is
            // refused instead of silently falling back.
            if (invocation.certificates.isEmpty())
                usageError(QStringLiteral("A pasta de --certificados está vazia."));
        } else
            usageError(QStringLiteral("Opção desconhecida: %1.").arg(argument));
    }
    // With --help the remaining checks are skipped, so a wrong server or extra argument beside
    // --help still shows the help.
    if (invocation.help)
        return invocation;
    // A server made only of spaces counts as empty.
    if (invocation.server.trimmed().isEmpty())
        usageError(QStringLiteral("O nome do servidor está vazio."));
    if (positional.size() > 1)
        usageError(QStringLiteral("Argumento a mais: %1.").arg(positional[1]));
    return invocation;
}

// Writes UTF-8 bytes with no newline of its own; write failures are not checked here but through
// ferror in runCheckCommand.
void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The label of the first output line; CheckUnknown and any value outside the enum give "UNKNOWN".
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

// No worst severity gives OK; Critical gives CRITICAL, and every other severity gives WARNING.
CheckExit exitOf(const store::CheckReport& report)
{
    const std::optional<store::Severity> worst = report.worst();
    if (!worst)
        return CheckOk;
    return *worst == store::Severity::Critical ? CheckCritical : CheckWarning;
}

// Picks the singular or plural word: counted(1, "aviso", "avisos") is "1 aviso", counted(3, ...)
// is "3 avisos".
QString counted(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// The "COLUNA (rótulo)" form used in the summary, each finding line and the deduplication in
// summary.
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

// "2 críticos, 1 aviso: NFCE_TOKEN (Token), ...": what to fix, by the gravest first.
QString summary(const store::CheckReport& report)
{
    // Counts are per finding, but names are listed once each: two critical findings on NFCE_TOKEN
    // and one warning give "2 críticos, 1 aviso: NFCE_TOKEN (Token), ...". Unchecked findings are
    // counted but never named.
    int critical = 0, warnings = 0, unchecked = 0;
    QStringList grave, mild;
    for (const store::Finding& f : report.findings) {
        if (f.severity == store::Severity::Critical) {
            ++critical;
            if (!grave.contains(named(f)))
                grave << named(f);
        } else if (f.severity == store::Severity::Warning) {
            ++warnings;
            if (!mild.contains(named(f)))
                mild << named(f);
        } else {
            ++unchecked;
        }
    }
    QStringList counts;
    if (critical)
        counts << counted(critical, "crítico", "críticos");
    if (warnings)
        counts << counted(warnings, "aviso", "avisos");
    // Critical names come before warning names. With only unchecked findings the text is
    // "configurações conferidas, nada a corrigir (1 valor não conferido)".
    QString text = counts.isEmpty() ? QStringLiteral("configurações conferidas, nada a corrigir")
                                    : counts.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                                          (grave + mild).join(QStringLiteral(", "));
    if (unchecked)
        text +=
            QStringLiteral(" (%1)").arg(counted(unchecked, "valor não conferido", "valores não conferidos"));
    return text;
}

// The part after "|", as label=value;warn;crit pairs: certificado_dias carries 30 as its warning
// and 0 as its critical threshold, and "U" when the days left are unknown. Twelve days and one
// warning give "certificado_dias=12;30;0 criticos=0 avisos=1 nao_conferidos=0".
QString performanceData(const store::CheckReport& report)
{
    int critical = 0, warnings = 0, unchecked = 0;
    for (const store::Finding& f : report.findings)
        ++(f.severity == store::Severity::Critical  ? critical
           : f.severity == store::Severity::Warning ? warnings
                                                    : unchecked);
    const QString days =
        report.certificateDaysLeft ? QString::number(*report.certificateDaysLeft) : QStringLiteral("U");
    return QStringLiteral("certificado_dias=%1;30;0 criticos=%2 avisos=%3 nao_conferidos=%4")
        .arg(days)
        .arg(critical)
        .arg(warnings)
        .arg(unchecked);
}

// The state line first, then one line per finding in the report's order.
void printText(std::FILE* out, CheckExit exit, const store::CheckReport& report)
{
    print(out, QStringLiteral("PDVCONFIG %1 - %2 | %3\n")
                   .arg(QLatin1String(stateName(exit)), summary(report), performanceData(report)));
    for (const store::Finding& f : report.findings)
        print(out, QStringLiteral("%1 %2: %3\n").arg(severityLabel(f.severity), named(f), f.message));
}

// "certificado_dias" appears only when the days are known, and "erro" only when `error` is
// non-empty; on failure runCheckCommand passes an empty report, so "achados" is [].
void printJson(std::FILE* out, CheckExit exit, const store::CheckReport& report, const QString& error)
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
    print(out, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

// Connects as the window does, starting from SqlServerMode; the callback records the mode actually
// reached so the settings row statement matches that database.
store::CheckReport checkTerminal(const CheckInvocation& invocation, const CommandSetup& setup)
{
    db::Connection connection(QStringLiteral("Conec"), setup.drivers);
    store::ConnectionMode mode = store::SqlServerMode;
    store::connectTerminal(connection, store::SqlServerMode,
                           store::onServer(setup.profiles, invocation.server),
                           [&mode](store::ConnectionMode reached) { mode = reached; });
    db::Query row(connection, QStringLiteral("qr_config"));
    row.setSql(store::settingsRowStatement(mode));
    row.open();
    const store::SettingsRow stored = store::SettingsRow::fromQuery(row);
    row.close();
    // No row means nothing to check; the error becomes UNKNOWN in runCheckCommand.
    if (!stored.hasRow())
        throw pdv::Error(QStringLiteral("A tabela PARAMETROS não tem nenhuma linha: não há o que conferir."));

    db::Query issuers(connection, QStringLiteral("qr_emitente"));
    // Without an ID_EMITENTE column the issuer is looked up with an empty code.
    const int issuerColumn = stored.indexOf(QStringLiteral("ID_EMITENTE"));
    const QString issuerCode =
        issuerColumn < 0 ? QString() : stored.field(QStringLiteral("ID_EMITENTE")).asString();
    const store::IssuerFacts issuer = store::readIssuerFacts(issuers, issuerCode);
    // The database connection is closed before the till checks run, the network check included.
    connection.close();

    // An empty folder selects the certificate chooser's own store.
    till::TillSystem till(invocation.certificates);
    store::CheckOptions options;
    options.network = invocation.network;
    return store::checkSettings(stored, issuer, till, options);
}

} // namespace

// The first word that is not an option decides. The separated values of --servidor and
// --certificados are skipped, so in "--servidor conferir exportar" the command is "exportar" and
// the answer is false.
bool isCheckCommand(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--servidor") || argument == QLatin1String("--certificados"))
            ++i;
        else if (!argument.startsWith(u'-'))
            return argument == QLatin1String("conferir");
    }
    return false;
}

int runCheckCommand(const QStringList& arguments, const CommandSetup& setup, const QString& help)
{
    // --json is looked up in the raw arguments before parsing, so even a usage error from
    // parseCheck comes out as JSON.
    bool json = arguments.contains(QStringLiteral("--json"));
    CheckExit exit = CheckUnknown;
    try {
        const CheckInvocation invocation = parseCheck(arguments);
        if (invocation.help) {
            print(setup.out, help);
            std::fflush(setup.out);
            // --help exits 0, as OK.
            return CheckOk;
        }
        json = invocation.json;
        const store::CheckReport report = checkTerminal(invocation, setup);
        exit = exitOf(report);
        if (json)
            printJson(setup.out, exit, report, QString());
        else
            printText(setup.out, exit, report);
    } catch (const std::exception& e) {
        // pdv::Error carries its own message(); any other exception gives its what() text.
        const pdv::Error* error = dynamic_cast<const pdv::Error*>(&e);
        const QString message = error ? error->message() : QString::fromUtf8(e.what());
        exit = CheckUnknown;
        // Errors also go to the standard output, which monitoring runners capture, with exit 3.
        if (json)
            printJson(setup.out, exit, {}, message);
        else
            print(setup.out,
                  QStringLiteral("PDVCONFIG UNKNOWN - não foi possível conferir: %1\n").arg(message));
    }
    std::fflush(setup.out);
    // A failed write of the report turns any state into UNKNOWN, with the reason on the standard
    // error.
    if (std::ferror(setup.out)) {
        print(setup.err, QStringLiteral("pdvconfig: não foi possível escrever a saída.\n"));
        return CheckUnknown;
    }
    return exit;
}
