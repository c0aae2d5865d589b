#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Value.h"

#include <QString>
#include <vector>

namespace db {
class Query;
}

namespace store {

// One value of a settings row, read as the integer or the text its encoding
// asks for; the column's own type does the conversion, as the database client
// would.
class StoredValue
{
public:
    StoredValue(const db::ColumnInfo& column, const db::Value& value) : m_column(&column), m_value(&value) {}

    // NULL reads as 0, except from a text column, whose text must be an integer.
    int asInteger() const;
    // NULL reads as empty text; numbers as their exact digits.
    QString asString() const;
    const db::Value& value() const { return *m_value; }
    const db::ColumnInfo& column() const { return *m_column; }

private:
    const db::ColumnInfo* m_column;
    const db::Value* m_value;
};

// The PARAMETROS row as read: every column of the result with its exact value.
// A table without rows gives the columns, all NULL.
class SettingsRow
{
public:
    SettingsRow() = default;
    // A row made from its parts: a file's test fixture, or a row kept aside.
    SettingsRow(QString source, bool hasRow, std::vector<db::ColumnInfo> columns,
                std::vector<db::Value> values)
        : m_source(std::move(source)), m_hasRow(hasRow), m_columns(std::move(columns)),
          m_values(std::move(values))
    {}
    // The current row of an open query; `source` names the query in messages.
    static SettingsRow fromQuery(const db::Query& query);

    const QString& source() const { return m_source; }
    bool hasRow() const { return m_hasRow; }
    const std::vector<db::ColumnInfo>& columns() const { return m_columns; }
    const std::vector<db::Value>& values() const { return m_values; }

    // The column's position, letter case aside; -1 when the row has none.
    int indexOf(const QString& name) const;
    // Raises "<source>: Field '<name>' not found" for a missing column.
    StoredValue field(const QString& name) const;

private:
    QString m_source;
    bool m_hasRow = false;
    std::vector<db::ColumnInfo> m_columns;
    std::vector<db::Value> m_values;
};

} // namespace store
