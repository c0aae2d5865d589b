#pragma once

#include "platform/db/Driver.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace db {

// A database connection with an ordered parameter list of "Name=Value" lines.
// "DriverID" picks the client. No login dialog is ever shown.
class Connection
{
public:
    explicit Connection(QString name, DriverFactory factory = defaultDriverFactory());
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return m_name; }

    // Changing the parameter list of an open connection closes it first.
    void clearParams();
    // Replaces the value of the named parameter (names compared without regard to
    // case), or appends the parameter when absent.
    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;
    QStringList params() const { return m_params; }

    // Blocks until the client connects or fails; a failure is raised with the
    // client's own message and leaves the connection closed.
    void open();
    // open() from a thread that will not use the connection (Driver::openAhead):
    // false, with nothing open, when the client leaves the opening to the
    // thread that uses it.
    bool openAhead();
    void close();
    bool isConnected() const;

    // Takes over `other`'s open client, once the thread that opened it is done
    // with it, and a copy of its parameter lines; `other` is left closed, its
    // lines kept, so that it can be opened again with them.
    void takeOver(Connection& other);

    // The open driver; opens the connection first with the parameters it holds.
    // Anything asked of it directly ends the serving of reads made ahead.
    Driver& driver();

    // A select through the driver, or the same select read ahead (see below).
    ResultSet select(const QString& statement, const QList<QPair<QString, QString>>& params);

    // Reads made ahead. From recordReads() on, every select() is run and kept
    // with its statement, parameters and outcome; the connection that takes
    // this one over is served them in order, in place of asking the server
    // again, for as long as it asks the same selects in the same order. The
    // first that differs, any other use of the driver, a close, or
    // forgetReadsAhead() drops what is left.
    void recordReads();
    void forgetReadsAhead();

    // Statements sent through this connection so far (for the benchmark).
    quint64 statementCount() const;

private:
    struct Read
    {
        QString statement;
        QList<QPair<QString, QString>> params;
        ResultSet result;
        std::exception_ptr failure;
    };

    bool openWith(const std::function<bool(Driver&, const QStringList&)>& open);
    Driver& openDriver();

    QString m_name;
    DriverFactory m_factory;
    QStringList m_params;
    std::unique_ptr<Driver> m_driver;
    quint64 m_closedStatements = 0;
    bool m_recording = false;
    std::deque<Read> m_reads;
};

} // namespace db
