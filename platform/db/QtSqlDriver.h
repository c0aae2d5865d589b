#pragma once

#include "platform/db/Driver.h"
#include "platform/db/ParamList.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace db {

// The table of a statement that reads a single one ("select top 1 * from
// parametros"), for clients that do not tell which table a column comes from
// (FreeTDS gives base table names only in browse mode). Empty when the
// statement reads several tables or none.
QString singleTableOf(const QString& sql);

// `sql` with a table hint right after the name of the one table it reads
// ("from parametros with (updlock, rowlock)"); a statement of several tables
// is refused.
QString withTableHint(const QString& sql, const QString& hint);

// A statement that writes one row: its text, and the value of each '?' in
// order with the index of the column it goes into or is compared with.
struct RowStatement
{
    QString sql;
    std::vector<std::pair<Value, int>> binds;
};

// A table's (isTable) or a column's name as the server wants it quoted.
using QuoteName = std::function<QString(const QString& name, bool isTable)>;

// The INSERT or UPDATE of `write` into `table`. An update finds the row read by
// the table's key columns (`key`) or, when the result lacks one of them, by
// every column that compares exactly. When no column can say which row it is,
// the update is refused: an UPDATE without WHERE would change every row.
RowStatement rowStatement(const RowWrite& write, const QString& table, const QStringList& key,
                          const QuoteName& quote, const QString& insertDefaultsSql);

// A Driver over one connection of a Qt Sql driver (QODBC, QMYSQL). Subclasses
// turn the connection's parameter lines into the Qt connection's settings and
// say how their client describes column types; reading, writing and errors are
// shared here.
class QtSqlDriver : public Driver
{
public:
    ~QtSqlDriver() override;

    bool openAhead(const QStringList&) override { return false; }
    void close() override;
    bool isOpen() const override;
    ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& textParams) override;
    void post(const RowWrite& write) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;
    quint64 statementCount() const override { return m_statements; }

    // The client's own words for a failure: the database's text when there is
    // one, otherwise Qt's.
    static QString clientText(const QSqlError& error);

    // The value a client's QVariant stands for in a column of the program's
    // kind; a fixed-length text comes without its pad blanks.
    static Value fromVariant(const QVariant& value, const ColumnInfo& column);

protected:
    explicit QtSqlDriver(QString qtDriver);

    // Creates the Qt connection, lets `configure` set it up and opens it,
    // asking for exact numerics as text. A failure raises the client's text and
    // leaves the driver closed.
    void openDatabase(const std::function<void(QSqlDatabase&)>& configure);
    QSqlDatabase& database() { return m_db; }

    // Runs a statement without result; raises the client's text.
    void execute(const QString& sql);

    // What the program needs to know of a result column. The default reads the
    // Qt type; subclasses refine exact numerics and long texts from their
    // client's own type codes.
    virtual ColumnInfo describe(const QSqlField& field) const { return describeByQtType(field); }
    static ColumnInfo describeByQtType(const QSqlField& field);
    // The statement that inserts a row of defaults only.
    virtual QString insertDefaultsSql(const QString& quotedTable) const;
    // The failure is another transaction holding the row (by the client's
    // error code).
    virtual bool isLockConflict(const QSqlError&) const { return false; }
    // A failed commit whose request may have reached the server before the
    // link fell (by the client's error code): its outcome is unknown.
    virtual bool isCommitOutcomeUnknown(const QSqlError&) const { return false; }

private:
    ResultSet selectRows(const QString& sql, const QList<QPair<QString, QString>>& textParams);
    void postRow(const RowWrite& write);
    // After a failure: when the server no longer answers, the connection is
    // dropped so that the next use connects again instead of failing forever.
    void dropIfLinkLost();

    QVariant toVariant(const Value& value, const ColumnInfo& column) const;
    QStringList primaryKey(const QString& table);
    void writeRow(const RowWrite& write, const QString& table, const RowStatement& statement);
    // The client's text, after the program's own first line for a lock conflict.
    QString failureText(const QSqlError& error) const;

    QString m_qtDriver;
    QString m_connectionName;
    QSqlDatabase m_db;
    quint64 m_statements = 0;
    QHash<QString, QStringList> m_keys; // table -> key columns, asked once
    bool m_shared = false;              // beginTransaction() holds the connection in one
    bool m_sharedWrote = false;         // a row was posted in it
};

} // namespace db
