/*
 * Wraps database drivers so tests can see what the program asks of its databases. recordingDrivers
 * returns a factory that hands out a RecordingDriver for each driver id; it logs every open
 * attempt, close and select into a shared DriverLog and builds the real driver through its maker
 * only at the first open. When the log names an answering SQL Server, each "MSSQL" driver wraps a
 * SqlServerStandIn instead, which refuses any other server and connects the Firebird test database
 * in its place.
 */
#include "support/RecordingDrivers.h"

#include "core/Error.h"
#include "platform/db/ParamList.h"
#include "support/FirebirdTestDb.h"

#include <QCoreApplication>
#include <QThread>

namespace {

using db::paramValue;

// Forwards everything to another driver.
class ForwardingDriver : public db::Driver
{
public:
    explicit ForwardingDriver(std::unique_ptr<db::Driver> inner) : m_inner(std::move(inner)) {}
    void open(const QStringList& params) override { m_inner->open(params); }
    bool openAhead(const QStringList& params) override { return m_inner->openAhead(params); }
    // m_inner may still be null when a RecordingDriver is closed or rolled back before its first
    // open, so these calls check it, and statementCount then reports 0.
    void close() override
    {
        if (m_inner)
            m_inner->close();
    }
    bool isOpen() const override { return m_inner && m_inner->isOpen(); }
    db::ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& params) override
    {
        return m_inner->select(sql, params);
    }
    void post(const db::RowWrite& write) override { m_inner->post(write); }
    void beginTransaction() override { m_inner->beginTransaction(); }
    void commitTransaction() override { m_inner->commitTransaction(); }
    void rollbackTransaction() noexcept override
    {
        if (m_inner)
            m_inner->rollbackTransaction();
    }
    QString withRowLock(const QString& select) const override { return m_inner->withRowLock(select); }
    quint64 statementCount() const override { return m_inner ? m_inner->statementCount() : 0; }

protected:
    std::unique_ptr<db::Driver> m_inner;
};

class RecordingDriver final : public ForwardingDriver
{
public:
    // The real driver is made at the first open, so that an open the client
    // refuses before connecting is recorded too.
    RecordingDriver(std::function<std::unique_ptr<db::Driver>()> make, DriverLog& log)
        : ForwardingDriver(nullptr), m_make(std::move(make)), m_log(log)
    {}
    // The attempt is recorded before the inner open, so an open that throws still appears in the
    // log.
    void open(const QStringList& params) override
    {
        record(params);
        m_inner->open(params);
    }
    bool openAhead(const QStringList& params) override
    {
        record(params);
        return m_inner->openAhead(params);
    }
    // "close" is logged only for a connection that is open, so closing a driver that was never
    // opened, or whose open failed, leaves no event.
    void close() override
    {
        if (isOpen())
            m_log.events << QStringLiteral("close");
        ForwardingDriver::close();
    }
    db::ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& params) override
    {
        // The text is compared whitespace-normalised and case-insensitively, so "select *\n from
        // parametros" counts as a settings read while a select with a WHERE clause does not.
        if (sql.simplified().compare("SELECT * FROM PARAMETROS", Qt::CaseInsensitive) == 0)
            ++m_log.settingsReads;
        QString select = sql.simplified();
        // Each parameter is appended to the logged text, e.g. "SELECT X FROM T WHERE ID = :ID"
        // with ID 7 is logged as "SELECT X FROM T WHERE ID = :ID :ID='7'".
        for (const auto& [name, value] : params)
            select += QStringLiteral(" :%1='%2'").arg(name, value);
        m_log.selects << select;
        // Only selects made on the thread that owns the QCoreApplication count as window selects.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_log.windowSelects;
        return m_inner->select(sql, params);
    }

private:
    void record(const QStringList& params)
    {
        // Logs e.g. "open FB localhost" from the DriverID and Server lines. The real driver is
        // made once and then reused by later opens.
        m_log.events << "open " + paramValue(params, "DriverID") + u' ' + paramValue(params, "Server");
        m_log.params = params;
        if (!m_inner)
            m_inner = m_make();
    }

    std::function<std::unique_ptr<db::Driver>()> m_make;
    DriverLog& m_log;
};

// A SQL Server that answers only as `answers`, serving a Firebird database.
class SqlServerStandIn final : public ForwardingDriver
{
public:
    SqlServerStandIn(std::unique_ptr<db::Driver> firebird, QString answers, QStringList firebirdParams)
        : ForwardingDriver(std::move(firebird)), m_answers(std::move(answers)),
          m_firebirdParams(std::move(firebirdParams))
    {}
    void open(const QStringList& params) override
    {
        refuseAbsent(params);
        m_inner->open(m_firebirdParams);
    }
    // As the real client: an absent instance is refused on any thread, one that
    // answers is connected only by the thread that uses it.
    bool openAhead(const QStringList& params) override
    {
        refuseAbsent(params);
        // After the check it always returns false, so an answering server is connected only by the
        // thread that opens it.
        return false;
    }

private:
    void refuseAbsent(const QStringList& params) const
    {
        const QString server = paramValue(params, "Server");
        if (server != m_answers)
            throw pdv::Error(QStringLiteral("servidor ausente: %1").arg(server));
    }

    QString m_answers;
    QStringList m_firebirdParams;
};

} // namespace

QStringList DriverLog::opens() const
{
    QStringList result;
    for (const QString& event : events)
        if (event.startsWith("open "))
            result << event.mid(5);
    return result;
}

db::DriverFactory recordingDrivers(DriverLog& log, db::DriverFactory inner)
{
    // The log is captured by reference, so it must outlive the factory and its drivers.
    // answeringSqlServer is read each time a driver is made, so setting it affects only drivers
    // made afterwards.
    return [&log, inner](const QString& driverId) -> std::unique_ptr<db::Driver> {
        if (driverId == "MSSQL" && !log.answeringSqlServer.isEmpty()) {
            QStringList firebirdParams;
            for (const auto& [name, value] : FirebirdTestDb::profile(log.standInPath))
                firebirdParams << name + u'=' + value;
            const QString answers = log.answeringSqlServer;
            return std::make_unique<RecordingDriver>(
                [=] { return std::make_unique<SqlServerStandIn>(inner("FB"), answers, firebirdParams); },
                log);
        }
        return std::make_unique<RecordingDriver>([=] { return inner(driverId); }, log);
    };
}
