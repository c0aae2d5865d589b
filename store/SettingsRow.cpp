/*
 * Copies the current row of a query into a self-contained record of columns and values, then finds
 * columns by name regardless of letter case. Each StoredValue points into that record, so it must
 * not outlive the SettingsRow it came from.
 */
#include "store/SettingsRow.h"

#include "core/Error.h"
#include "platform/db/Query.h"
#include "platform/db/ValueConvert.h"

namespace store {

int StoredValue::asInteger() const
{
    return db::convert::toInteger(*m_value, *m_column);
}

QString StoredValue::asString() const
{
    return db::convert::toText(*m_value);
}

SettingsRow SettingsRow::fromQuery(const db::Query& query)
{
    SettingsRow row;
    row.m_source = query.name();
    // An empty query still yields its columns; hasRow records that the values are not a real row.
    row.m_hasRow = !query.isEmpty();
    row.m_columns = query.columns();
    row.m_values = query.currentValues();
    return row;
}

int SettingsRow::indexOf(const QString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

StoredValue SettingsRow::field(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw pdv::Error(QStringLiteral("%1: Field '%2' not found").arg(m_source, name));
    return StoredValue(m_columns[std::size_t(index)], m_values[std::size_t(index)]);
}

} // namespace store
