// Prints how long the SQL Server and MySQL clients take to give their answer
// on this machine: each SQL Server profile refused (no SQL Server Browser), and
// the back-office connection test's cases against the local MariaDB.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "store/ConnectionProfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// One case's result: the median and the slowest of its timed attempts, and the text of the answer
// from the last attempt.
struct Outcome
{
    double medianMs = 0;
    double maxMs = 0;
    QString answer;
};

// Builds a new connection named "bench" for each run, sets the case's parameters and times only
// open(). The answer is overwritten on every run, so the printed text comes from the last run.
// After sorting, the median is times[size/2]: with 20 runs that is index 10, the upper of the two
// middle values.
Outcome measure(const QList<QPair<QString, QString>>& params, int runs)
{
    Outcome outcome;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Each attempt gets a new connection, so no attempt reuses state that an earlier one left
        // behind.
        db::Connection connection(QStringLiteral("bench"));
        for (const auto& [name, value] : params)
            connection.setParam(name, value);
        QElapsedTimer timer;
        timer.start();
        try {
            connection.open();
            outcome.answer = QStringLiteral("conectado");
        } catch (const pdv::Error& e) {
            outcome.answer = e.message();
        }
        // Nanoseconds are divided by 1e6 to give milliseconds, e.g. 2,500,000 ns gives 2.5 ms.
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    outcome.medianMs = times[times.size() / 2];
    outcome.maxMs = times.back();
    return outcome;
}

// Builds a MySQL parameter list with a fixed user and password. Only the server and the database
// differ between the back-office cases.
QList<QPair<QString, QString>> backoffice(const QString& server, const QString& database)
{
    return {{"DriverID", "MYSQL"},
            {"Database", database},
            {"Server", server},
            {"User_Name", "rivuviz_web"},
            {"Password", "Qorn@50326917"}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 20;
    const store::ConnectionProfiles profiles = store::defaultProfiles();
    // Each case pairs the title to print with the parameter list given to measure. The two SQL
    // Server cases use the default profiles as they stand; the four back-office cases change only
    // the server address or the database name.
    const QList<QPair<QString, QList<QPair<QString, QString>>>> cases = {
        {"SQL Server, perfil 1 (LOCALHOST\\VURAZOV)", profiles.namedInstance},
        {"SQL Server, perfil 2 (LOCALHOST\\SQLEXPRESS)", profiles.express},
        {"Retaguarda, servidor e banco certos", backoffice("127.0.0.1", "pdv_retaguarda")},
        {"Retaguarda, banco inexistente", backoffice("127.0.0.1", "nao_existe")},
        {"Retaguarda, nada escuta no endereco", backoffice("127.0.0.2", "pdv_retaguarda")},
        {"Retaguarda, nome de servidor inexistente",
         backoffice("servidor-inexistente.invalid", "pdv_retaguarda")},
    };
    QTextStream out(stdout);
    out << "Mediana e maximo de " << runs << " tentativas, em ms\n";
    for (const auto& [title, params] : cases) {
        const Outcome outcome = measure(params, runs);
        // Prints the median and the maximum with two decimals, followed by the answer on its own
        // indented line.
        out << QStringLiteral("%1: %2 ms (max %3 ms)\n  -> %4\n")
                   .arg(title)
                   .arg(outcome.medianMs, 0, 'f', 2)
                   .arg(outcome.maxMs, 0, 'f', 2)
                   .arg(outcome.answer);
    }
    return 0;
}
