// "pdvconfig frota" over a fleet of 2,000 tills' answers: the whole process
// (start, reading the folder, the fleet's findings, the page), and in this
// process the folder read and assessed, next to a plain read and JSON parse of
// the same files in the same run. The three alternate round by round.
//
//   bench_fleet [--rounds n] [--tills n] [path of pdvconfig]
//
// Goal: 2,000 tills in under 1 s; reading costs about what parsing costs.
#include "store/Fleet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Times in ms, one per round. For an odd count the median is the middle value, e.g. the default 7
// rounds give index 3. For an even count it is the mean of the two middle values, e.g. 1, 2, 3, 9
// gives 2.5.
struct Sample
{
    QList<double> values;
    double median() const
    {
        QList<double> s = values;
        std::sort(s.begin(), s.end());
        const qsizetype n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

// An answer as conferir --json writes one: a few findings, the till's facts.
QByteArray answer(int till, const QDateTime& now)
{
    // till % 4 findings: tills 0, 4, 8 and so on get none and the state "OK"; the others get one
    // to three identical warnings and "WARNING".
    QJsonArray findings;
    for (int i = 0; i < till % 4; ++i)
        findings.append(QJsonObject{{"coluna", "IMPRESSORA_PORTA"},
                                    {"rotulo", "Porta ou Nome"},
                                    {"gravidade", "aviso"},
                                    {"mensagem", "Porta da impressora: /dev/usb/lp0 não existe"}});
    // The facts vary with the till number. Every tenth till reports the older version, serie and
    // cod_caixa cycle from 1 to 8, and cnpj changes every 8 tills. For example, till 17 gives
    // serie 2, numero 1017 and cnpj 10000000000002.
    const QJsonObject facts{{"maquina", QStringLiteral("caixa%1").arg(till)},
                            {"versao", till % 10 ? "1.1.0" : "1.0.9"},
                            {"conferido_em", now.toString(Qt::ISODate)},
                            {"serie", QString::number(till % 8 + 1)},
                            {"numero", QString::number(1000 + till)},
                            {"cod_caixa", QString::number(till % 8 + 1)},
                            {"modo", "NFCE"},
                            {"ambiente", "producao"},
                            {"cnpj", QStringLiteral("%1").arg(10000000000000LL + till / 8)},
                            {"certificado_validade", now.addDays(till % 365).toString(Qt::ISODate)}};
    return QJsonDocument(QJsonObject{{"estado", findings.isEmpty() ? "OK" : "WARNING"},
                                     {"achados", findings},
                                     {"certificado_dias", till % 365},
                                     {"caixa", facts}})
        .toJson();
}

// Times reading every *.json file in the folder and parsing it as JSON, counting the documents
// whose top level is an object. Returns -1 when none parse that way, so an empty folder shows up
// as a negative figure.
double plainParse(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    int objects = 0;
    for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.json"}, QDir::Files)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).isObject())
            ++objects;
    }
    // Elapsed time in milliseconds, converted from nanoseconds.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return objects > 0 ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rounds", "rounds", "n", "7"});
    parser.addOption({"tills", "tills", "n", "2000"});
    parser.addPositionalArgument("pdvconfig", "the program", "[pdvconfig]");
    parser.process(app);
    const int rounds = parser.value("rounds").toInt();
    const int tills = parser.value("tills").toInt();
    // Without a positional argument, the program is looked for as pdvconfig in the parent folder
    // of this executable's folder.
    const QString program = parser.positionalArguments().value(0, QCoreApplication::applicationDirPath() +
                                                                      QStringLiteral("/../pdvconfig"));

    // The temporary directory, with every answer and the HTML page, is removed when main returns.
    QTemporaryDir work;
    const QString folder = work.filePath("frota");
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Writes one file per till, named caixa<i>.json. A failed open or write returns 1 before
    // anything is timed.
    for (int i = 0; i < tills; ++i) {
        QFile file(folder + QStringLiteral("/caixa%1.json").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(answer(i, now)) < 0) {
            std::fprintf(stderr, "bench_fleet: não foi possível gravar as respostas em %s\n",
                         qPrintable(folder));
            return 1;
        }
    }

    Sample process, inProcess, parse;
    int exit = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QProcess run;
        // The child reads the same folder and writes its page into the temporary directory. It
        // gets up to 60 s, and its time is recorded whatever its outcome.
        run.start(program, {"frota", folder, "--html", work.filePath("frota.html")});
        run.waitForFinished(60000);
        // Only the last round's exit code is kept and printed.
        exit = run.exitCode();
        process.values << double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        // The in-process figure includes readFleet's assessment. The count check ends the program
        // if it read a different number of answers than were written.
        const store::FleetReport report = store::readFleet(folder);
        inProcess.values << double(timer.nsecsElapsed()) / 1e6;
        if (int(report.tills.size()) != tills) {
            std::fprintf(stderr, "bench_fleet: %zu respostas lidas de %d\n", report.tills.size(), tills);
            return 1;
        }
        parse.values << plainParse(folder);
    }
    std::printf("bench_fleet: %d tills, %d rounds (median ms)\n", tills, rounds);
    std::printf("  pdvconfig frota --html (process, exit %d): %8.1f\n", exit, process.median());
    std::printf("  readFleet (read + assess, in process):     %8.1f\n", inProcess.median());
    std::printf("  plain read + QJsonDocument parse:          %8.1f\n", parse.median());
    // The ratio of the two medians, e.g. 120 ms against 100 ms prints 1.20.
    std::printf("  readFleet / plain parse:                   %8.2f\n", inProcess.median() / parse.median());
    return 0;
}
