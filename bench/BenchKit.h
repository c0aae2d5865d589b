#pragma once

#include "core/Error.h"
#include "platform/db/Connection.h"
#include "store/ConnectionProfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

// What the benches share: a series of timings and the profile look-up.
namespace bench {

struct Sample
{
    QList<double> values;

    void add(double v) { values << v; }
    double median() const
    {
        QList<double> s = values;
        std::sort(s.begin(), s.end());
        const qsizetype n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

// A connection parameter of a profile, its name matched case-blind as the
// access layer does.
inline QString profileValue(const store::Profile& profile, const QString& name)
{
    for (const auto& [key, value] : profile)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Opens `other` on the Firebird profile and keeps it open, as the till program
// does, so that the server keeps the database open between the rounds. A bench
// that cannot do it has nothing to measure: it says why and ends.
inline void holdDatabaseOpen(db::Connection& other, const store::Profile& firebird, const char* benchName)
{
    for (const auto& [name, value] : firebird)
        other.setParam(name, value);
    try {
        other.open();
    } catch (const pdv::Error& e) {
        std::fprintf(stderr, "%s: %s\n", benchName, qPrintable(e.message()));
        std::exit(1);
    }
}

[[noreturn]] inline void fail(const char* benchName, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", benchName, qPrintable(why));
    std::exit(1);
}

// A technician's ssh session: no display of any kind, copies kept in `dataHome`.
inline QProcessEnvironment sshEnvironment(const QString& dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}

// Milliseconds from start to end of one run of `program`, its output thrown
// away; an exit code outside `accepted` ends the bench.
inline double timeProcess(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, const QList<int>& accepted,
                          const char* benchName)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        !accepted.contains(process.exitCode()))
        fail(benchName,
             QStringLiteral("%1 %2 falhou: %3")
                 .arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError())));
    return timer.nsecsElapsed() / 1e6;
}

// isql-fb connecting to the terminal database and selecting the settings row,
// as a whole process: what the commands are measured against.
class IsqlRowReader
{
public:
    IsqlRowReader(const store::Profile& firebird, const char* benchName) : m_benchName(benchName)
    {
        if (!m_script.open())
            fail(benchName, QStringLiteral("não foi possível criar o script do isql-fb"));
        m_script.write(QStringLiteral("CONNECT '%1:%2' user %3 password %4;\n"
                                      "Select first 1 * from parametros;\n")
                           .arg(profileValue(firebird, QStringLiteral("Server")),
                                profileValue(firebird, QStringLiteral("Database")),
                                profileValue(firebird, QStringLiteral("User_Name")),
                                profileValue(firebird, QStringLiteral("Password")))
                           .toUtf8());
        m_script.flush();
    }

    double time()
    {
        QProcess isql;
        isql.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-i"), m_script.fileName()});
        if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
            fail(m_benchName, QStringLiteral("isql-fb falhou: %1")
                                  .arg(QString::fromLocal8Bit(isql.readAllStandardError())));
        const double ms = timer.nsecsElapsed() / 1e6;
        const QByteArray errors = isql.readAllStandardError();
        if (!errors.isEmpty())
            fail(m_benchName, QStringLiteral("isql-fb: %1").arg(QString::fromLocal8Bit(errors)));
        return ms;
    }

private:
    const char* m_benchName;
    QTemporaryFile m_script{QDir::tempPath() + QStringLiteral("/bench_isql_XXXXXX.sql")};
};

inline void printLine(const char* what, const Sample& s)
{
    std::printf("  %-42s %8.2f ms  (min %7.2f, max %7.2f, n=%lld)\n", what, s.median(), s.min(), s.max(),
                static_cast<long long>(s.values.size()));
}

} // namespace bench
