#pragma once

#include "store/SettingsFile.h"
#include "store/SettingsSave.h"

#include <QString>
#include <utility>
#include <vector>

namespace db {
class Query;
}

namespace store {

// A column whose stored value the file changes.
struct ColumnChange
{
    QString name; // as the table names it
    db::Value before;
    db::Value after;
};

// What writing a file into a row would do: each column of the file with the
// exact value to write, checked against the column, and the columns whose
// stored value differs from it, both in the catalogue's order.
struct ImportPlan
{
    std::vector<std::pair<int, db::Value>> values; // position in the row -> value
    std::vector<ColumnChange> changes;
};

// Checks every column of the file against the column the row has before
// anything is written: a column the table lacks, a value of the wrong kind (a
// text or a fraction for an integer), a number the column cannot hold, a text
// the column's character set cannot hold or longer than the column, a null
// where the column takes none. The first failure is raised, naming the column.
ImportPlan planImport(const SettingsRow& stored, const SettingsFile& file);

// The columns where the row an import would write differs from the file.
// Reads that row with the save's own statement; writes nothing.
std::vector<ColumnChange> compareSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file);

} // namespace store
