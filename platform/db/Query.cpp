#include "platform/db/Query.h"

#include "platform/app/Error.h"
#include "platform/db/Connection.h"

// Placeholder bodies; the access layer fills them in.
namespace db {

namespace {
[[noreturn]] void notYet()
{
    throw pdv::Error(QStringLiteral("camada de acesso ainda não implementada"));
}
} // namespace

Query::Query(Connection& connection, QString name) : m_connection(&connection), m_name(std::move(name)) {}
Query::~Query() = default;
void Query::clearSql() { m_sql.clear(); }
void Query::addSqlLine(const QString& line) { m_sql.append(line); }
void Query::setParamText(const QString& name, const QString& value) { m_params.append({name, value}); }
void Query::open() { notYet(); }
void Query::close() { m_active = false; m_editing = false; }
bool Query::isEmpty() const { return m_result.rows.empty(); }
bool Query::eof() const { return m_row >= int(m_result.rows.size()); }
void Query::first() { m_row = 0; }
void Query::next() { ++m_row; }
int Query::recordCount() const { return int(m_result.rows.size()); }
Field Query::field(const QString&) { notYet(); }
void Query::edit() { notYet(); }
void Query::post() { notYet(); }

QString Field::name() const { notYet(); }
bool Field::isNull() const { notYet(); }
int Field::asInteger() const { notYet(); }
QString Field::asString() const { notYet(); }
void Field::setAsInteger(int) { notYet(); }
void Field::setAsString(const QString&) { notYet(); }

} // namespace db
