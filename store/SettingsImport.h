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

struct ImportResult
{
    bool inserted = false; // the table was empty and got a new row
    std::vector<ColumnChange> changes;
};

// Writes the file's columns, exactly and only those, into the row a save would
// write (a new row when the table has none), in one transaction. No window rule
// applies: an import is a copy. The whole file is checked first; a failure
// writes nothing. `beforeWrite` gets the row as stored just before an update
// (not for a new row, and not when nothing changes).
ImportResult importSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file,
                            const BeforeWrite& beforeWrite = {});

} // namespace store
