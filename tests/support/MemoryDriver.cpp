/*
 * Implements db::Driver over a MemoryTable held by reference, so the store's tests run without a
 * server and can inspect the table afterwards. A select returns a copy of every row, cut to the
 * first one for "first 1" or "top 1". A post inserts a row or updates the first row in place and
 * is logged in `posts`. A transaction snapshots the rows when it begins and restores them on
 * rollback. Each select and each post counts as one statement.
 */
#include "support/MemoryDriver.h"

#include "core/Error.h"

#include <optional>
#include <utility>

namespace {

class MemoryDriver final : public db::Driver
{
public:
    explicit MemoryDriver(MemoryTable& table) : m_table(table) {}

    void open(const QStringList&) override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    // The SQL is only searched for the row-limit words, and parameters are ignored. The result is
    // a copy, so later posts do not change rows already returned.
    db::ResultSet select(const QString& sql, const QList<QPair<QString, QString>>&) override
    {
        ++m_statements;
        ++m_table.selects;
        db::ResultSet result;
        result.columns = m_table.columns;
        result.rows = m_table.rows;
        const QString lower = sql.toLower();
        if ((lower.contains(QLatin1String("first 1")) || lower.contains(QLatin1String("top 1"))) &&
            result.rows.size() > 1)
            result.rows.resize(1);
        return result;
    }

    void post(const db::RowWrite& write) override
    {
        ++m_statements;
        if (write.insert) {
            // A new row starts with one default value per column, and only the changed indexes get
            // values.
            m_table.rows.emplace_back(m_table.columns.size());
            for (const auto& [index, value] : write.changes)
                m_table.rows.back()[std::size_t(index)] = value;
        } else {
            // An update always targets the first row and requires it to equal write.original
            // exactly. A write built from a stale read therefore throws.
            if (m_table.rows.empty() || m_table.rows.front() != write.original)
                throw pdv::Error(QStringLiteral("the row to update is not the row read"));
            for (const auto& [index, value] : write.changes)
                m_table.rows.front()[std::size_t(index)] = value;
        }
        // A post is recorded only after it applied; a rejected update never reaches `posts`.
        m_table.posts.push_back(write);
    }

    // A second begin, without a commit or rollback in between, replaces the snapshot.
    void beginTransaction() override { m_before = m_table.rows; }
    void commitTransaction() override { m_before.reset(); }
    void rollbackTransaction() noexcept override
    {
        // std::exchange clears the snapshot while restoring it, so a second rollback, or one
        // without a begin, leaves the rows as they are.
        if (m_before)
            m_table.rows = *std::exchange(m_before, std::nullopt);
    }
    QString withRowLock(const QString& select) const override { return select; }

    quint64 statementCount() const override { return m_statements; }

private:
    MemoryTable& m_table;
    std::optional<std::vector<std::vector<db::Value>>> m_before; // the rows when the transaction began
    bool m_open = false;
    quint64 m_statements = 0;
};

} // namespace

int MemoryTable::indexOf(const QString& column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Throws pdv::Error for an unknown column, and std::out_of_range for a row beyond the table.
db::Value& MemoryTable::at(const QString& column, std::size_t row)
{
    const int index = indexOf(column);
    if (index < 0)
        throw pdv::Error(QStringLiteral("no column ") + column);
    return rows.at(row).at(std::size_t(index));
}

db::DriverFactory memoryDrivers(MemoryTable& table)
{
    // The lambda captures the table by reference and ignores the driver name, so every driver made
    // from it shares the same table.
    return [&table](const QString&) -> std::unique_ptr<db::Driver> {
        return std::make_unique<MemoryDriver>(table);
    };
}
