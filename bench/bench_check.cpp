// "pdvconfig conferir --sem-rede" as a monitoring system runs it, as a whole
// process (start, the connection chain, the settings row, the issuer, the
// certificate store, every check, the report), next to isql-fb connecting and
// selecting the same row, against the terminal database at its fixed path on
// the local Firebird server. The two alternate round by round.
//
//   bench_check [--rounds n] [--certificados PASTA] [path of pdvconfig]
//
// Without --certificados, the bench makes an NSS store holding the certificate
// the settings row names (openssl, pk12util), so that the check looks it up as
// on a till. Then the used-number rule's scan: 100,000 note files named by
// access key, listed and read by name in this process, next to isql-fb.
//
// Goals: the check takes at most half of isql-fb's time; the scan of 100,000
// names no longer than isql-fb.
#include "BenchKit.h"
#include "platform/db/Query.h"
#include "store/AccessKey.h"
#include "store/ConnectionProfiles.h"
#include "till/TillSystem.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr char kName[] = "bench_check";

struct Figures
{
    bench::Sample checked;
    bench::Sample isql;
};

class Bench
{
public:
    Bench(QString program, QStringList arguments, int rounds)
        : m_program(std::move(program)), m_arguments(std::move(arguments)), m_rounds(rounds),
          m_firebird(store::defaultProfiles().firebird), m_isql(m_firebird, kName),
          m_environment(bench::sshEnvironment(m_data.path()))
    {}

    const store::Profile& firebird() const { return m_firebird; }

    // The first line, once: what is being timed is a check that ran.
    QString firstLine()
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.start(m_program, m_arguments);
        program.waitForFinished(60000);
        const QString line = QString::fromUtf8(program.readAllStandardOutput()).section(u'\n', 0, 0);
        if (program.exitCode() > 2 || !line.startsWith(QLatin1String("PDVCONFIG ")))
            bench::fail(kName, QStringLiteral("pdvconfig conferir não conferiu: %1").arg(line));
        return line;
    }

    Figures run()
    {
        Figures figures;
        for (int i = 0; i < m_rounds; ++i) {
            // Alternate which goes first, so neither always finds the server warm.
            if (i % 2 == 0) {
                figures.checked.add(timeCheck());
                figures.isql.add(m_isql.time());
            } else {
                figures.isql.add(m_isql.time());
                figures.checked.add(timeCheck());
            }
        }
        return figures;
    }

private:
    // OK, WARNING and CRITICAL are all a check done; UNKNOWN is not.
    double timeCheck() { return bench::timeProcess(m_program, m_arguments, m_environment, {0, 1, 2}, kName); }

    QString m_program;
    QStringList m_arguments;
    int m_rounds;
    store::Profile m_firebird;
    bench::IsqlRowReader m_isql;
    QTemporaryDir m_data;
    QProcessEnvironment m_environment;
};

void printFigures(const Figures& f)
{
    bench::printLine("pdvconfig conferir --sem-rede (process)", f.checked);
    bench::printLine("isql-fb: connect, Select first 1 * (process)", f.isql);
    const bool met = f.checked.median() <= 0.5 * f.isql.median();
    std::printf("  %-42s goal: conferir <= 0.5 × isql-fb -> %s (%.2f × isql-fb)\n", "",
                met ? "met" : "MISSED", f.checked.median() / f.isql.median());
}

void runTool(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess tool;
    if (!folder.isEmpty())
        tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        bench::fail(kName, QStringLiteral("%1 falhou: %2")
                               .arg(program, QString::fromLocal8Bit(tool.readAllStandardError())));
}

// An NSS store holding, with its key, a certificate of the serial the settings
// row names: the store a till's user has.
QString makeStore(const QString& folder, const store::Profile& firebird)
{
    db::Connection connection(QStringLiteral("serial"));
    for (const auto& [name, value] : firebird)
        connection.setParam(name, value);
    QString serial;
    try {
        connection.open();
        db::Query row(connection, QStringLiteral("qr_serial"));
        row.setSql(QStringLiteral("select NFCE_NUMERO_SERIE_CERTIFICADO as S from PARAMETROS"));
        row.open();
        serial = row.field(QStringLiteral("S")).asString().trimmed();
        connection.close();
    } catch (const std::exception& e) {
        bench::fail(kName, QString::fromUtf8(e.what()));
    }
    if (serial.isEmpty())
        bench::fail(kName, QStringLiteral("a linha de parâmetros não tem número de série de certificado"));
    const QString store = folder + QStringLiteral("/nssdb");
    QDir().mkpath(store);
    QFile config(folder + QStringLiteral("/openssl.cnf"));
    config.open(QIODevice::WriteOnly);
    config.write("[req]\ndistinguished_name = dn\n[dn]\n[ext]\n"
                 "subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:12345678000195\n");
    config.close();
    runTool(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "cert.pem",
             "-days", "400", "-subj", "/CN=LOJA EXEMPLO LTDA", "-set_serial", "0x" + serial, "-config",
             "openssl.cnf", "-extensions", "ext"},
            folder);
    runTool(
        QStringLiteral("openssl"),
        {"pkcs12", "-export", "-inkey", "key.pem", "-in", "cert.pem", "-out", "a1.pfx", "-passout", "pass:"},
        folder);
    runTool(QStringLiteral("certutil"), {"-N", "-d", "sql:" + store, "--empty-password"});
    runTool(QStringLiteral("pk12util"),
            {"-i", folder + QStringLiteral("/a1.pfx"), "-d", "sql:" + store, "-W", ""});
    return store;
}

// 100,000 notes of one CNPJ and series, named by their access keys.
void makeNotes(const QString& folder, int count)
{
    for (int i = 1; i <= count; ++i) {
        // UF, year and month, CNPJ, model 65, series 1, the number, emission 1, a code, a digit.
        const QString name = QStringLiteral("3526121234567800019565001") +
                             QString::number(i).rightJustified(9, u'0') + QStringLiteral("112345678") +
                             QString::number(i % 10) + QStringLiteral("-procNFe.xml");
        QFile note(folder + u'/' + name);
        if (!note.open(QIODevice::WriteOnly))
            bench::fail(kName, QStringLiteral("não foi possível criar %1").arg(note.fileName()));
    }
}

// What the used-number rule does with the folder: list it, and read each name
// as an access key.
double timeScan(const QString& folder, int expected)
{
    till::TillSystem till;
    QElapsedTimer timer;
    timer.start();
    int keys = 0;
    qint64 highest = 0;
    till.forEachName(folder, [&](const char* name, std::size_t length) {
        if (const std::optional<store::AccessKey> key = store::nfceKeyOfFileName(name, length)) {
            ++keys;
            highest = std::max(highest, key->number);
        }
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (keys != expected || highest != expected)
        bench::fail(kName, QStringLiteral("a varredura leu %1 chaves (maior %2) de %3")
                               .arg(keys)
                               .arg(highest)
                               .arg(expected));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::ProgramOptions options(kName, QStringLiteral("Tempo de pdvconfig conferir ao lado do isql-fb"),
                                  QStringLiteral("rodadas"), QStringLiteral("31"));
    const QCommandLineOption storeOption(QStringLiteral("certificados"),
                                         QStringLiteral("repositório NSS (padrão: um feito pelo bench)"),
                                         QStringLiteral("pasta"));
    options.add(storeOption);
    options.process(app);
    const int rounds = options.rounds();
    QTemporaryDir work;
    const QString store = options.parser().isSet(storeOption)
                              ? options.parser().value(storeOption)
                              : makeStore(work.path(), store::defaultProfiles().firebird);
    const QStringList arguments = {QStringLiteral("conferir"), QStringLiteral("--sem-rede"),
                                   QStringLiteral("--certificados"), store};

    Bench bench(options.program(), arguments, rounds);
    const QString line = bench.firstLine();
    bench::printMachine(kName);
    std::printf("terminal database: %s:%s; medians over %d alternating rounds\n",
                qPrintable(bench::profileValue(bench.firebird(), QStringLiteral("Server"))),
                qPrintable(bench::profileValue(bench.firebird(), QStringLiteral("Database"))), rounds);
    std::printf("the check says: %s\n", qPrintable(line));
    bench::runAloneAndHeld(bench, kName, "nothing else attached to the database",
                           [](const auto& figures) { printFigures(figures); });

    constexpr int kNotes = 100000;
    std::printf("\n== C. the used-number rule's scan: %d note files named by access key\n", kNotes);
    const QString notes = work.path() + QStringLiteral("/transmitidas");
    QDir().mkpath(notes);
    makeNotes(notes, kNotes);
    bench::IsqlRowReader isql(store::defaultProfiles().firebird, kName);
    bench::Sample scan, reference;
    for (int i = 0; i < rounds; ++i) {
        scan.add(timeScan(notes, kNotes));
        reference.add(isql.time());
    }
    bench::printLine("scan of the names (in process)", scan);
    bench::printLine("isql-fb: connect, Select first 1 * (process)", reference);
    std::printf("  %-42s goal: scan <= isql-fb -> %s (%.2f × isql-fb)\n", "",
                scan.median() <= reference.median() ? "met" : "MISSED", scan.median() / reference.median());
    return 0;
}
