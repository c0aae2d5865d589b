#pragma once

#include "platform/db/Value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// What the access layer needs to know of a result column to convert values.
enum class ColumnKind {
    Integer,
    Numeric,
    Float,
    Text,
    TextBlob,
    Binary,
    Boolean,
    Date,
    Time,
    Timestamp,
    Other
};

struct ColumnInfo
{
    QString name;     // the column's name in the result (its alias when it has one)
    QString relation; // the table it comes from, empty for an expression
    QString origin;   // the column's own name in that table
    ColumnKind kind = ColumnKind::Other;
    int scale = 0;  // digits after the point, for Numeric
    int length = 0; // characters for Text; storage bytes (2, 4, 8) for Integer and Numeric; 0 when unknown
    bool fixed = false; // CHAR/NCHAR: the server pads the text with blanks to `length`
    bool nullable = true;
    QString charset;   // the column's declared character set, where the database has one
    bool blob = false; // kept out of the row (TextBlob always; Binary when it is a BLOB)
};

// The rows of a statement, fetched whole. The settings, payment-method and issuer
// queries return a handful of rows, so reading everything at open keeps no cursor
// (and no read transaction) open afterwards.
struct ResultSet
{
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Value>> rows;
};

// A row to be written by post(): an update of the row read (identified by the
// table's key) or an insert. Only the columns written are in `changes`.
struct RowWrite
{
    QString table;
    std::vector<ColumnInfo> columns;            // every column of the result
    std::vector<Value> original;                // the row as read; empty for an insert
    std::vector<std::pair<int, Value>> changes; // column index -> new value
    bool insert = false;
};

// One database client behind a connection: Firebird's own API, or Qt's QODBC and
// QMYSQL drivers. Tests put doubles here to script what a server answers.
// Every failure is raised as pdv::Error carrying the client's own message.
class Driver
{
public:
    virtual ~Driver() = default;

    // params are the connection's "Name=Value" lines, in order.
    virtual void open(const QStringList& params) = 0;
    // Opens on a thread other than the one that will use the connection (the
    // start connects while the window is being built). A client whose
    // connections belong to the thread that made them (Qt's drivers) connects
    // nothing: it raises the failures it can tell without connecting, such as a
    // SQL Server instance that is not there, and otherwise returns false, which
    // leaves the opening to the thread that uses it.
    virtual bool openAhead(const QStringList& params)
    {
        open(params);
        return true;
    }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs a select with named parameters bound as text and returns all its rows.
    // Outside a transaction begun here, the statement's own transaction is
    // committed before returning.
    virtual ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& textParams) = 0;

    // Writes one row; outside a transaction begun here, commits at once. On any
    // failure nothing of it is kept.
    virtual void post(const RowWrite& write) = 0;

    // One transaction that the following selects and posts share, so that a
    // row read and written back cannot change in between. Until commit() or
    // rollback() nothing they do is committed; closing the driver rolls back.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() noexcept = 0;

    // A select of one table written so that the rows it reads stay locked
    // against other writers until the transaction ends, in this client's SQL.
    virtual QString withRowLock(const QString& select) const = 0;

    // Statements sent to the server since the driver was created.
    virtual quint64 statementCount() const = 0;
};

using DriverFactory = std::function<std::unique_ptr<Driver>(const QString& driverId)>;

// "FB", "MSSQL" and "MYSQL"; an unknown id raises an error naming it.
DriverFactory defaultDriverFactory();

} // namespace db
