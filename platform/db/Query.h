#pragma once

#include "platform/db/Driver.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db {

class Connection;
class Query;

// A column of a query's current row, looked up by name without regard to case.
class Field
{
public:
    QString name() const;
    bool isNull() const;

    // NULL reads as 0, except from a text column, which converts its text: a
    // NULL, an empty text or one that is not an integer raises "'%s' is not a
    // valid integer value". A scaled number is truncated toward zero; a value
    // outside the 32-bit range raises the same message.
    int asInteger() const;
    // NULL reads as empty text; an integer column gives its plain decimal digits;
    // a scaled numeric gives its exact value with '.' as the separator; a CHAR
    // column its text without the pad blanks.
    QString asString() const;
    // The value exactly as the client read it (or as written while editing).
    const Value& value() const;

    // Only while the query is editing its row. Checked against the column's width.
    void setAsInteger(int value);
    // Into an integer column: empty text stores NULL, a text that is not an
    // integer raises "'%s' is not a valid integer value for field '%s'". Into a
    // scaled numeric: converted exactly, rounded half away from zero to the
    // column's scale ('.' or ',' before the decimals), or "'%s' is not a valid
    // numeric value for field '%s'". Into a text column: unchanged, but a text
    // longer than the column's declared length (in characters) is refused with
    // a message naming the column, its limit and the text's length.
    void setAsString(const QString& value);
    // Writes a value of the column's own kind as it is, for a copy of a row read
    // from the same kind of column; no conversion is made.
    void setValue(Value value);

private:
    friend class Query;
    Field(Query& query, int column) : m_query(&query), m_column(column) {}
    Query* m_query;
    int m_column;
};

// A statement on a connection with its fetched rows, a current row and editing
// of that row. Its name appears in its error messages.
class Query
{
public:
    Query(Connection& connection, QString name);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& name() const { return m_name; }
    Connection& connection() const { return *m_connection; }

    void clearSql();
    void addSqlLine(const QString& line);
    void setSql(const QString& text)
    {
        clearSql();
        addSqlLine(text);
    }
    QString sql() const { return m_sql.join(u'\n'); }

    // Named parameters (":cod"), addressed without regard to case, bound as text.
    void setParamText(const QString& name, const QString& value);

    // Opens the connection first when it is closed, and fetches every row, so no
    // transaction stays open behind the result. Opening an open query does nothing.
    void open();
    // Opens the query inside the connection's TransactionScope with the rows it
    // reads locked against other writers until that transaction ends. The
    // statement must read one table.
    void openLocked();
    // Closing discards an edited row that was not posted.
    void close();
    bool isActive() const { return m_active; }

    // A result without rows has its columns all the same, reading as NULL.
    bool isEmpty() const;
    // After next() on the last row; that row stays the current one.
    bool eof() const;
    void first();
    void next();
    int recordCount() const;

    // The result's columns, and the values of the current row (all NULL when the
    // result has no row).
    const std::vector<ColumnInfo>& columns() const { return m_result.columns; }
    std::vector<Value> currentValues() const;

    // Raises "<query name>: Field '<name>' not found" for a missing column.
    Field field(const QString& name);
    Field fieldByName(const QString& name) { return field(name); }

    // Edits the current row; starts a new row when the result has none.
    void edit();
    bool isEditing() const { return m_editing; }
    // Sends the edited row as an update of the row read, or as an insert, and
    // commits it (inside a TransactionScope, the scope commits it). Only the columns written are sent. A
    // failure leaves the row in edit and nothing in the database.
    void post();

private:
    friend class Field;
    void fetch(const QString& statement);
    const ColumnInfo& column(int index) const;
    const Value& value(int index) const;
    void write(int index, Value value);
    void requireEditing() const;
    QString tableToWrite() const;

    // Implementation state, owned by the access layer.
    Connection* m_connection;
    QString m_name;
    QStringList m_sql;
    QList<QPair<QString, QString>> m_params;
    ResultSet m_result;
    int m_row = 0;
    bool m_eof = true;
    bool m_active = false;
    bool m_editing = false;
    bool m_inserting = false;
    std::vector<Value> m_edited;
    std::vector<bool> m_written;
};

} // namespace db
