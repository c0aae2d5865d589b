#pragma once

#include "platform/db/Driver.h"

#include <memory>
#include <vector>

// A database in memory at the connection boundary, for the store's tests that
// need no server: one table, whose rows every select returns ("first 1" and
// "top 1" the first only), and whose posts are applied and kept.
struct MemoryTable
{
    QString name = QStringLiteral("PARAMETROS");
    std::vector<db::ColumnInfo> columns;
    std::vector<std::vector<db::Value>> rows;
    std::vector<db::RowWrite> posts; // every post, in order
    int selects = 0;

    int indexOf(const QString& column) const;
    db::Value& at(const QString& column, std::size_t row = 0);
};

// A driver that serves `table`; the table outlives the connection.
db::DriverFactory memoryDrivers(MemoryTable& table);
