/*
 * Wraps one Driver created on demand from "DriverID" by the factory, and rebuilds it whenever the
 * connection is not open. Statement counts from discarded drivers are added to m_closedStatements
 * so the total survives reconnects. The read-ahead deque is filled while m_recording is set, moved
 * to the connection that takes this one over, and consumed by its select() calls in order.
 */
#include "platform/db/Connection.h"

#include "core/Error.h"
#include "platform/db/ParamList.h"

#include <utility>

namespace db {

Connection::Connection(QString name, DriverFactory factory)
    : m_name(std::move(name)), m_factory(std::move(factory))
{}

Connection::~Connection()
{
    close();
}

void Connection::clearParams()
{
    close();
    m_params.clear();
}

void Connection::setParam(const QString& name, const QString& value)
{
    close();
    const QString line = name + u'=' + value;
    for (QString& existing : m_params) {
        // Only the part before the first '=' is compared. So setParam("database", x) replaces an
        // existing "Database=..." line in place, keeping the list's order.
        if (existing.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
            existing = line;
            return;
        }
    }
    m_params.append(line);
}

QString Connection::param(const QString& name) const
{
    return paramValue(m_params, name);
}

void Connection::open()
{
    openWith([](Driver& driver, const QStringList& params) {
        driver.open(params);
        return true;
    });
}

bool Connection::openAhead()
{
    return openWith([](Driver& driver, const QStringList& params) { return driver.openAhead(params); });
}

bool Connection::openWith(const std::function<bool(Driver&, const QStringList&)>& open)
{
    if (isConnected())
        return true;
    if (m_driver) {
        // A driver that is present but no longer open is discarded. Its statement count is kept
        // first.
        m_closedStatements += m_driver->statementCount();
        m_driver.reset();
    }
    std::unique_ptr<Driver> driver = m_factory(param(QStringLiteral("DriverID")));
    // If open() throws or openAhead() returns false, the new driver is dropped and m_driver stays
    // empty, so the connection counts as closed.
    if (!open(*driver, m_params))
        return false;
    m_driver = std::move(driver);
    return true;
}

void Connection::takeOver(Connection& other)
{
    close();
    m_params = other.m_params;
    m_driver = std::move(other.m_driver);
    m_closedStatements += std::exchange(other.m_closedStatements, 0);
    // The recorded reads move with the client, and recording stops on `other`. The new owner
    // replays them; `other` starts fresh.
    m_reads = std::exchange(other.m_reads, {});
    other.m_recording = false;
}

void Connection::close()
{
    forgetReadsAhead();
    if (m_driver) {
        m_driver->close();
        m_closedStatements += m_driver->statementCount();
        m_driver.reset();
    }
}

bool Connection::isConnected() const
{
    return m_driver && m_driver->isOpen();
}

Driver& Connection::driver()
{
    // Direct use of the driver may change what later selects would return, so any reads kept for
    // replay are dropped.
    m_reads.clear();
    return openDriver();
}

Driver& Connection::openDriver()
{
    open();
    return *m_driver;
}

ResultSet Connection::select(const QString& statement, const QList<QPair<QString, QString>>& params)
{
    if (m_recording) {
        // The entry is added before the select runs, so a failing select is kept too and replays
        // as the same exception.
        Read& read = m_reads.emplace_back(Read{statement, params, {}, nullptr});
        try {
            read.result = openDriver().select(statement, params);
        } catch (...) {
            read.failure = std::current_exception();
            throw;
        }
        return read.result;
    }
    if (!m_reads.empty()) {
        Read read = std::move(m_reads.front());
        m_reads.pop_front();
        // Served as it went then, whatever a later read did to the link.
        if (read.statement == statement && read.params == params) {
            if (read.failure)
                std::rethrow_exception(read.failure);
            return std::move(read.result);
        }
        // The first mismatch drops every read still queued. This select and all later ones then go
        // to the server.
        m_reads.clear();
    }
    return openDriver().select(statement, params);
}

void Connection::recordReads()
{
    m_reads.clear();
    m_recording = true;
}

void Connection::forgetReadsAhead()
{
    m_reads.clear();
    m_recording = false;
}

quint64 Connection::statementCount() const
{
    return m_closedStatements + (m_driver ? m_driver->statementCount() : 0);
}

} // namespace db
