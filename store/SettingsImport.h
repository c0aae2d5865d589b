#pragma once

#include "store/SettingsFile.h"
#include "store/SettingsSave.h"

#include <QString>
#include <QStringList>
#include <optional>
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

// A value set on purpose over the file (the command's --definir COLUNA=VALOR),
// as typed: a text column takes the text, a numeric one the number it writes,
// "null" a null.
struct Definition
{
    const Column* column;
    QString name; // as typed
    QString text;
};

// "COLUNA=VALOR" read against the catalogue. Raises for a missing "=" and an
// unknown column, as a file's unknown column is refused.
Definition parseDefinition(const QString& assignment);

// What an import is told besides the file.
struct ImportOptions
{
    // The till written to: a file from another till (or one that does not say
    // where it comes from) leaves its per-till columns as they are. Without
    // it, a file's per-till columns are written as any other.
    std::optional<FileOrigin> target;
    std::vector<Definition> definitions;
};

// What writing a file into a row would do: each column of the file with the
// exact value to write, checked against the column, and the columns whose
// stored value differs from it, both in the catalogue's order. `notes` says,
// one line each, what the file holds and is kept out (another till's own
// values, a lower NFC-e number).
struct ImportPlan
{
    std::vector<std::pair<int, db::Value>> values; // position in the row -> value
    std::vector<ColumnChange> changes;
    QStringList notes;
};

// Checks every column of the file against the column the row has before
// anything is written: a column the table lacks, a value of the wrong kind (a
// text or a fraction for an integer), a number the column cannot hold, a text
// the column's character set cannot hold or longer than the column, a null
// where the column takes none. The first failure is raised, naming the column.
//
// A value no control of the window shows (a flag other than its two values, an
// index beyond the list) is refused unless it is the stored one, or the file
// is this till's own (a copy: the row held it). The per-till columns of a file
// from another till are kept as stored, and NFCE_NUMERO is never lowered by a
// file; a definition sets either on purpose.
ImportPlan planImport(const SettingsRow& stored, const SettingsFile& file, const ImportOptions& options = {});

// What an import of the file would change in the row, and what it would keep.
// Reads that row with the save's own statement; writes nothing.
ImportPlan compareSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file,
                           const ImportOptions& options = {});

struct ImportResult
{
    bool inserted = false; // the table was empty and got a new row
    std::vector<ColumnChange> changes;
    QStringList notes;
};

// Writes the file's columns, exactly and only those, into the row a save would
// write (a new row when the table has none), in one transaction. No window rule
// applies: an import is a copy. The whole file is checked first; a failure
// writes nothing. `beforeWrite` gets the row as stored just before an update
// (not for a new row, and not when nothing changes).
ImportResult importSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file,
                            const BeforeWrite& beforeWrite = {}, const ImportOptions& options = {});

} // namespace store
