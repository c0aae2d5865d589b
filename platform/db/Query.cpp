/*
 * Holds a statement assembled from lines and named text parameters, and the fetched rows with a
 * current-row cursor. A Field keeps only a Query pointer and a column index, and reaches the rows
 * through Query's private column, value and write methods. The calls run in order: open or
 * openLocked fetches, edit copies the current row into m_edited, and Field setters fill it and
 * mark m_written. post then sends a RowWrite to the driver and, once that succeeds, folds the
 * edited row back into the result.
 */
#include "platform/db/Query.h"

#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/ValueConvert.h"

namespace db {

namespace {

// value() returns a reference even when there is no row, so it needs a NULL that outlives every
// call.
const Value kNull;

} // namespace

Query::Query(Connection& connection, QString name) : m_connection(&connection), m_name(std::move(name))
{}

Query::~Query() = default;

void Query::clearSql()
{
    m_sql.clear();
}

void Query::addSqlLine(const QString& line)
{
    m_sql.append(line);
}

void Query::setParamText(const QString& name, const QString& value)
{
    // Names match without regard to case, so setting ":COD" and then ":cod" replaces one entry and
    // keeps the first spelling; an unknown name is appended.
    for (auto& param : m_params) {
        if (param.first.compare(name, Qt::CaseInsensitive) == 0) {
            param.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

void Query::open()
{
    // An active query is not refetched, so SQL or parameters changed since opening take effect
    // only after close().
    if (m_active)
        return;
    fetch(sql());
}

void Query::openLocked()
{
    // Unlike open(), this closes first, so it always refetches and drops any unposted edit.
    close();
    Driver& driver = m_connection->driver();
    fetch(driver.withRowLock(sql()));
}

// Replaces the whole result and resets the cursor to row 0; with no rows, eof is true at once.
void Query::fetch(const QString& statement)
{
    m_result = m_connection->select(statement, m_params);
    m_row = 0;
    m_eof = m_result.rows.empty();
    m_editing = false;
    m_inserting = false;
    m_active = true;
}

void Query::close()
{
    m_active = false;
    m_editing = false;
    m_inserting = false;
    m_result = ResultSet();
    m_edited.clear();
    m_written.clear();
    m_row = 0;
    m_eof = true;
}

bool Query::isEmpty() const
{
    return m_result.rows.empty();
}

bool Query::eof() const
{
    return m_eof;
}

void Query::first()
{
    m_row = 0;
    m_eof = m_result.rows.empty();
}

void Query::next()
{
    // On the last row the cursor stays put and only eof is set: with 3 rows and m_row 2, 3 < 3
    // fails, so eof becomes true.
    if (m_row + 1 < int(m_result.rows.size()))
        ++m_row;
    else
        m_eof = true;
}

int Query::recordCount() const
{
    return int(m_result.rows.size());
}

Field Query::field(const QString& name)
{
    for (std::size_t i = 0; i < m_result.columns.size(); ++i) {
        if (m_result.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return Field(*this, int(i));
    }
    throw pdv::Error(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}

std::vector<Value> Query::currentValues() const
{
    // With no rows, each column gets a default Value, which is monostate, that is NULL.
    if (m_result.rows.empty())
        return std::vector<Value>(m_result.columns.size());
    return m_result.rows[std::size_t(m_row)];
}

void Query::edit()
{
    if (!m_active)
        throw pdv::Error(QStringLiteral("%1: a consulta está fechada e não pode ser editada").arg(m_name));
    // A second edit() keeps the changes already written.
    if (m_editing)
        return;
    // On an empty result, editing starts an insert of an all-NULL row; otherwise the current row
    // is copied. No column counts as written until a Field setter marks it.
    m_inserting = m_result.rows.empty();
    m_edited = m_inserting ? std::vector<Value>(m_result.columns.size()) : m_result.rows[std::size_t(m_row)];
    m_written.assign(m_result.columns.size(), false);
    m_editing = true;
}

QString Query::tableToWrite() const
{
    QString table;
    // Every written column must come from one named relation: writing columns of tables T and U
    // together raises the second error.
    for (std::size_t i = 0; i < m_result.columns.size(); ++i) {
        if (!m_written[i])
            continue;
        const ColumnInfo& written = m_result.columns[i];
        if (written.relation.isEmpty())
            throw pdv::Error(
                QStringLiteral("%1: o campo '%2' não pertence a uma tabela e não pode ser gravado")
                    .arg(m_name, written.name));
        if (table.isEmpty())
            table = written.relation;
        else if (written.relation != table)
            throw pdv::Error(QStringLiteral("%1: os campos alterados pertencem a mais de uma tabela (%2, %3)")
                                 .arg(m_name, table, written.relation));
    }
    // Nothing written: the table the result comes from (an insert of defaults).
    for (std::size_t i = 0; i < m_result.columns.size() && table.isEmpty(); ++i)
        table = m_result.columns[i].relation;
    if (table.isEmpty())
        throw pdv::Error(QStringLiteral("%1: a consulta não indica a tabela a gravar").arg(m_name));
    return table;
}

void Query::post()
{
    // The driver call comes before any local change, so if it throws, the row stays in edit with
    // its pending values.
    requireEditing();
    RowWrite write;
    write.table = tableToWrite();
    write.columns = m_result.columns;
    write.insert = m_inserting;
    if (!m_inserting)
        write.original = m_result.rows[std::size_t(m_row)];
    for (std::size_t i = 0; i < m_written.size(); ++i) {
        if (m_written[i])
            write.changes.emplace_back(int(i), m_edited[i]);
    }
    m_connection->driver().post(write);

    // An inserted row is appended and becomes the current one, so eof is cleared.
    if (m_inserting) {
        m_result.rows.push_back(std::move(m_edited));
        m_row = int(m_result.rows.size()) - 1;
        m_eof = false;
    } else {
        m_result.rows[std::size_t(m_row)] = std::move(m_edited);
    }
    m_edited.clear();
    m_written.clear();
    m_editing = false;
    m_inserting = false;
}

const ColumnInfo& Query::column(int index) const
{
    // A field kept from before the query was closed or given another statement.
    if (index < 0 || std::size_t(index) >= m_result.columns.size())
        throw pdv::Error(
            QStringLiteral("%1: o campo não pertence mais ao resultado da consulta").arg(m_name));
    return m_result.columns[std::size_t(index)];
}

const Value& Query::value(int index) const
{
    // Called only for its range check, so a Field kept from an earlier result throws instead of
    // indexing out of range.
    column(index);
    // While editing, every read sees m_edited, including columns copied from the row but not
    // written.
    if (m_editing)
        return m_edited[std::size_t(index)];
    if (m_result.rows.empty())
        return kNull;
    return m_result.rows[std::size_t(m_row)][std::size_t(index)];
}

// Performs no checks; Field's setters call requireEditing and resolve the column first, so
// m_edited and m_written are sized to the columns.
void Query::write(int index, Value value)
{
    m_edited[std::size_t(index)] = std::move(value);
    m_written[std::size_t(index)] = true;
}

void Query::requireEditing() const
{
    if (!m_editing)
        throw pdv::Error(QStringLiteral("%1: a consulta não está em edição").arg(m_name));
}

QString Field::name() const
{
    return m_query->column(m_column).name;
}

bool Field::isNull() const
{
    return db::isNull(m_query->value(m_column));
}

const Value& Field::value() const
{
    return m_query->value(m_column);
}

int Field::asInteger() const
{
    // The column is passed because NULL converts differently for text kinds.
    return convert::toInteger(m_query->value(m_column), m_query->column(m_column));
}

QString Field::asString() const
{
    return convert::toText(m_query->value(m_column));
}

void Field::setAsInteger(int value)
{
    m_query->requireEditing();
    m_query->write(m_column, convert::fromInteger(value, m_query->column(m_column)));
}

void Field::setAsString(const QString& value)
{
    m_query->requireEditing();
    m_query->write(m_column, convert::fromText(value, m_query->column(m_column)));
}

void Field::setValue(Value value)
{
    m_query->requireEditing();
    // Checks the index here, since no conversion call does it for this setter.
    m_query->column(m_column);
    m_query->write(m_column, std::move(value));
}

} // namespace db
