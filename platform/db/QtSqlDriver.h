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

namespace db {

// The table of a statement that reads a single one ("select top 1 * from
// parametros"), for clients that do not tell which table a column comes from
// (FreeTDS gives base table names only in browse mode). Empty when the
// statement reads several tables or none.
QString singleTableOf(const QString& sql);

// A Driver over one connection of a Qt Sql driver (QODBC, QMYSQL). Subclasses
// turn the connection's parameter lines into the Qt connection's settings and
// say how their client describes column types; reading, writing and errors are
// shared here.
class QtSqlDriver : public Driver
{
public:
    ~QtSqlDriver() override;

    void close() override;
    bool isOpen() const override;
    ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& textParams) override;
    void post(const RowWrite& write) override;
    quint64 statementCount() const override { return m_statements; }

    // The client's own words for a failure: the database's text when there is
    // one, otherwise Qt's.
    static QString clientText(const QSqlError& error);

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
    virtual ColumnInfo describe(const QSqlField& field) const;
    // The statement that inserts a row of defaults only.
    virtual QString insertDefaultsSql(const QString& quotedTable) const;

private:
    ResultSet selectRows(const QString& sql, const QList<QPair<QString, QString>>& textParams);
    void postRow(const RowWrite& write);
    // After a failure: when the server no longer answers, the connection is
    // dropped so that the next use connects again instead of failing forever.
    void dropIfLinkLost();

    Value fromVariant(const QVariant& value, const ColumnInfo& column) const;
    QVariant toVariant(const Value& value, const ColumnInfo& column) const;
    QStringList primaryKey(const QString& table);
    void writeRow(const RowWrite& write);

    QString m_qtDriver;
    QString m_connectionName;
    QSqlDatabase m_db;
    quint64 m_statements = 0;
    QHash<QString, QStringList> m_keys; // table -> key columns, asked once
};

} // namespace db
