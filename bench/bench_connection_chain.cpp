// Prints how long reaching the terminal database takes on this machine: the
// whole chain (SQL Server named instance, SQL Server Express, Firebird) next to
// opening the Firebird profile alone. On a terminal without SQL Server the chain
// should cost at most 0.1 s more than Firebird alone.
#include "platform/app/Application.h"
#include "platform/db/Connection.h"
#include "store/ConnectionChain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Answers every dialog without showing anything: no directory or file, "no" to every question, -1
// from the pickers. This way nothing in the chain waits for a user.
class SilentDialogs final : public pdv::Dialogs
{
public:
    void showError(const QString&, const QString&) override {}
    void showInformation(const QString&) override {}
    void showPlain(const QString&) override {}
    std::optional<QString> selectDirectory(const QString&, const QString&) override { return {}; }
    bool askYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> openFile(const QString&) override { return {}; }
    int selectCertificate(const QString&, const QString&, const QList<pdv::CertificateEntry>&) override
    {
        return -1;
    }
    int showFindings(const QString&, const QList<pdv::FindingEntry>&) override { return -1; }
};

// Takes the vector by value, so sorting it leaves the caller's copy untouched. Returns the element
// at size/2, e.g. index 7 of 15 sorted runs.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Calls run the given number of times, timing each call separately, and returns the median in
// seconds, since nanoseconds are divided by 1e9.
template <class F> double medianSeconds(int runs, F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    // Keeps a platform plugin the caller has already chosen. Otherwise it selects offscreen, so
    // QApplication starts without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    // The application object is built on the silent dialogs before any connection is attempted and
    // stays alive for the whole of main.
    pdv::Application application(dialogs);
    QTextStream out(stdout);
    const store::ConnectionProfiles profiles = store::defaultProfiles();
    const int runs = 15;

    QString failure;
    // Runs the whole chain starting in SQL Server mode; the mode callback ignores the mode it is
    // given. A caught error is kept in failure and does not stop the remaining runs.
    const double chain = medianSeconds(runs, [&] {
        db::Connection connection("Conec");
        try {
            store::connectTerminal(connection, store::SqlServerMode, profiles, [](store::ConnectionMode) {});
        } catch (const pdv::Error& e) {
            failure = e.message();
        }
    });
    // Uses the same connection name but opens the Firebird profile directly. The difference
    // between the two medians is then what the SQL Server stages add.
    const double firebird = medianSeconds(runs, [&] {
        db::Connection connection("Conec");
        for (const auto& [name, value] : profiles.firebird)
            connection.setParam(name, value);
        try {
            connection.open();
        } catch (const pdv::Error& e) {
            failure = e.message();
        }
    });

    out << "Connection chain, median of " << runs << " runs\n";
    out << QString("  whole chain (SQL Server named, Express, Firebird): %1 s\n").arg(chain, 0, 'f', 4);
    out << QString("  Firebird profile alone:                            %1 s\n").arg(firebird, 0, 'f', 4);
    out << QString("  chain cost over Firebird alone:                    %1 s (goal: at most 0.1 s)\n")
               .arg(chain - firebird, 0, 'f', 4);
    // Printed only when some run in either loop threw. The message is the last one caught.
    if (!failure.isEmpty())
        out << "  note: the Firebird stage failed: " << failure << "\n";
    return 0;
}
