// "pdvconfig exportar -" as a technician runs it over ssh, as a whole process
// (start, the connection chain, one select, the file written to the standard
// output), next to isql-fb connecting and selecting the same row, against the
// terminal database at its fixed path on the local Firebird server. The two
// alternate round by round, so that both see the same machine.
//
//   bench_export [--rounds n] [path of pdvconfig]
//
// Goal: the export takes no longer than isql-fb.
#include "BenchKit.h"
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "store/ConnectionProfiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using bench::profileValue;
using bench::Sample;

[[noreturn]] void fail(const QString& why)
{
    bench::fail("bench_export", why);
}

class Bench
{
public:
    Bench(QString program, int rounds)
        : m_program(std::move(program)), m_rounds(rounds), m_firebird(store::defaultProfiles().firebird),
          m_isql(m_firebird, "bench_export"), m_environment(bench::sshEnvironment(m_data.path()))
    {}

    const store::Profile& firebird() const { return m_firebird; }

    // The export's output, checked once: the 91 columns of the row.
    void checkExport()
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.start(m_program, {QStringLiteral("exportar"), QStringLiteral("-")});
        if (!program.waitForFinished(60000) || program.exitCode() != 0)
            fail(QStringLiteral("pdvconfig exportar falhou: %1")
                     .arg(QString::fromUtf8(program.readAllStandardError())));
        const QJsonObject file = QJsonDocument::fromJson(program.readAllStandardOutput()).object();
        const qsizetype columns = file.value(QStringLiteral("colunas")).toObject().size();
        if (columns != 91)
            fail(QStringLiteral("a exportação trouxe %1 colunas em vez de 91").arg(columns));
    }

    struct Figures
    {
        Sample exported;
        Sample isql;
    };

    Figures run()
    {
        Figures figures;
        for (int i = 0; i < m_rounds; ++i) {
            // Alternate which goes first, so neither always finds the server warm.
            if (i % 2 == 0) {
                figures.exported.add(timeExport());
                figures.isql.add(timeIsql());
            } else {
                figures.isql.add(timeIsql());
                figures.exported.add(timeExport());
            }
        }
        return figures;
    }

private:
    double timeExport()
    {
        return bench::timeProcess(m_program, {QStringLiteral("exportar"), QStringLiteral("-")}, m_environment,
                                  {0}, "bench_export");
    }

    double timeIsql() { return m_isql.time(); }

    QString m_program;
    int m_rounds;
    store::Profile m_firebird;
    bench::IsqlRowReader m_isql;
    QTemporaryDir m_data;
    QProcessEnvironment m_environment;
};

using bench::printLine;

void printFigures(const Bench::Figures& f)
{
    printLine("pdvconfig exportar - (whole process)", f.exported);
    printLine("isql-fb: connect, Select first 1 * (process)", f.isql);
    const bool met = f.exported.median() <= f.isql.median();
    std::printf("  %-42s goal: export <= isql-fb -> %s (%.2f × isql-fb)\n", "", met ? "met" : "MISSED",
                f.exported.median() / f.isql.median());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tempo de pdvconfig exportar ao lado do isql-fb"));
    parser.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rodadas"),
                                          QStringLiteral("n"), QStringLiteral("31"));
    parser.addOption(roundsOption);
    parser.addPositionalArgument(QStringLiteral("pdvconfig"),
                                 QStringLiteral("o programa (padrão: ../pdvconfig)"));
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const QString program = parser.positionalArguments().value(
        0, QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../pdvconfig"))
               .absoluteFilePath());
    if (!QFileInfo(program).isExecutable())
        fail(QStringLiteral("programa não encontrado: %1").arg(program));

    Bench bench(program, rounds);
    bench.checkExport();
    std::printf("bench_export: %s, %d cores, %s\n", qPrintable(QSysInfo::prettyProductName()),
                QThread::idealThreadCount(),
                qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
    std::printf("terminal database: %s:%s; medians over %d alternating rounds\n",
                qPrintable(profileValue(bench.firebird(), QStringLiteral("Server"))),
                qPrintable(profileValue(bench.firebird(), QStringLiteral("Database"))), rounds);

    // The server opens a database at the first attach and closes it at the last
    // detach; the till program, when it runs, keeps it open.
    std::printf("\n== A. nothing else attached to the database\n");
    printFigures(bench.run());

    std::printf("\n== B. database kept open by another attachment (as while the till program runs)\n");
    db::Connection other(QStringLiteral("other"));
    bench::holdDatabaseOpen(other, bench.firebird(), "bench_export");
    printFigures(bench.run());
    other.close();
    return 0;
}
