// "pdvconfig conferir --sem-rede" as a monitoring system runs it, as a whole
// process (start, the connection chain, the settings row, the issuer, the
// certificate store, every check, the report), next to isql-fb connecting and
// selecting the same row, against the terminal database at its fixed path on
// the local Firebird server. The two alternate round by round.
//
//   bench_check [--rounds n] [--certificados PASTA] [path of pdvconfig]
//
// Goal: the check takes no longer than isql-fb.
#include "BenchKit.h"
#include "store/ConnectionProfiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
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
    const bool met = f.checked.median() <= f.isql.median();
    std::printf("  %-42s goal: conferir <= isql-fb -> %s (%.2f × isql-fb)\n", "", met ? "met" : "MISSED",
                f.checked.median() / f.isql.median());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tempo de pdvconfig conferir ao lado do isql-fb"));
    parser.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rodadas"),
                                          QStringLiteral("n"), QStringLiteral("31"));
    const QCommandLineOption storeOption(QStringLiteral("certificados"),
                                         QStringLiteral("repositório NSS (padrão: o do usuário)"),
                                         QStringLiteral("pasta"));
    parser.addOption(roundsOption);
    parser.addOption(storeOption);
    parser.addPositionalArgument(QStringLiteral("pdvconfig"),
                                 QStringLiteral("o programa (padrão: ../pdvconfig)"));
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const QString program = parser.positionalArguments().value(
        0, QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../pdvconfig"))
               .absoluteFilePath());
    if (!QFileInfo(program).isExecutable())
        bench::fail(kName, QStringLiteral("programa não encontrado: %1").arg(program));
    QStringList arguments = {QStringLiteral("conferir"), QStringLiteral("--sem-rede")};
    if (parser.isSet(storeOption))
        arguments << QStringLiteral("--certificados") << parser.value(storeOption);

    Bench bench(program, arguments, rounds);
    const QString line = bench.firstLine();
    std::printf("%s: %s, %d cores, %s\n", kName, qPrintable(QSysInfo::prettyProductName()),
                QThread::idealThreadCount(),
                qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
    std::printf("terminal database: %s:%s; medians over %d alternating rounds\n",
                qPrintable(bench::profileValue(bench.firebird(), QStringLiteral("Server"))),
                qPrintable(bench::profileValue(bench.firebird(), QStringLiteral("Database"))), rounds);
    std::printf("the check says: %s\n", qPrintable(line));

    std::printf("\n== A. nothing else attached to the database\n");
    printFigures(bench.run());

    std::printf("\n== B. database kept open by another attachment (as while the till program runs)\n");
    db::Connection other(QStringLiteral("other"));
    bench::holdDatabaseOpen(other, bench.firebird(), kName);
    printFigures(bench.run());
    other.close();
    return 0;
}
