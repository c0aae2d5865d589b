// "pdvconfig exportar -" as a technician runs it over ssh, as a whole process
// (start, the connection chain, one select, the file written to the standard
// output), next to isql-fb connecting and selecting the same row, against the
// terminal database at its fixed path on the local Firebird server. The two
// alternate round by round, so that both see the same machine.
//
//   bench_export [--rounds n] [path of pdvconfig]
//
// Goal: the export takes no longer than isql-fb.
#include "bench/BenchKit.h"
#include "platform/app/Error.h"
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
    std::fprintf(stderr, "bench_export: %s\n", qPrintable(why));
    std::exit(1);
}

class Bench
{
public:
    Bench(QString program, int rounds) : m_program(std::move(program)), m_rounds(rounds)
    {
        m_firebird = store::defaultProfiles().firebird;
        if (!m_script.open())
            fail(QStringLiteral("não foi possível criar o script do isql-fb"));
        m_script.write(QStringLiteral("CONNECT '%1:%2' user %3 password %4;\n"
                                      "Select first 1 * from parametros;\n")
                           .arg(profileValue(m_firebird, QStringLiteral("Server")),
                                profileValue(m_firebird, QStringLiteral("Database")),
                                profileValue(m_firebird, QStringLiteral("User_Name")),
                                profileValue(m_firebird, QStringLiteral("Password")))
                           .toUtf8());
        m_script.flush();
        // A technician's ssh session: no display of any kind.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove(QStringLiteral("DISPLAY"));
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
    }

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
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        program.start(m_program, {QStringLiteral("exportar"), QStringLiteral("-")});
        if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit ||
            program.exitCode() != 0)
            fail(QStringLiteral("pdvconfig exportar falhou: %1")
                     .arg(QString::fromUtf8(program.readAllStandardError())));
        return timer.nsecsElapsed() / 1e6;
    }

    double timeIsql()
    {
        QProcess isql;
        isql.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-i"), m_script.fileName()});
        if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
            fail(QStringLiteral("isql-fb falhou: %1")
                     .arg(QString::fromLocal8Bit(isql.readAllStandardError())));
        const double ms = timer.nsecsElapsed() / 1e6;
        const QByteArray errors = isql.readAllStandardError();
        if (!errors.isEmpty())
            fail(QStringLiteral("isql-fb: %1").arg(QString::fromLocal8Bit(errors)));
        return ms;
    }

    QString m_program;
    int m_rounds;
    store::Profile m_firebird;
    QTemporaryFile m_script{QDir::tempPath() + QStringLiteral("/bench_export_XXXXXX.sql")};
    QTemporaryDir m_data;
    QProcessEnvironment m_environment;
};

void printLine(const char* what, const Sample& s)
{
    std::printf("  %-42s %8.2f ms  (min %7.2f, max %7.2f, n=%lld)\n", what, s.median(), s.min(), s.max(),
                static_cast<long long>(s.values.size()));
}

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
