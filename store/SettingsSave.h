#pragma once

#include "core/Error.h"
#include "store/SettingsRow.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace db {
class Query;
}

namespace store {

struct Column;
enum ConnectionMode : int;

// What a control gives to be written into its column: a number or a text; the
// column's own type converts it.
using ControlValue = std::variant<int, QString>;
// Gives a column's control value by the column's encoding; raises when the
// control holds nothing that can be saved.
using ControlValueOf = std::function<ControlValue(const Column&)>;

// The settings as the window loaded them: the row as read, and what each
// control would have written right after loading (none where its rule failed).
// Saving uses it to tell the technician's changes from another program's.
struct LoadedSettings
{
    SettingsRow snapshot;
    std::vector<std::optional<ControlValue>> afterLoad; // by position in the catalogue

    static LoadedSettings capture(SettingsRow snapshot, const ControlValueOf& controlValue);
};

// A column whose control holds a value that cannot be saved: the message as
// raised, and the column, so that the window can say where the control is.
class ColumnValueError : public pdv::Error
{
public:
    ColumnValueError(const Column& column, const QString& message) : pdv::Error(message), m_column(&column) {}
    const Column& column() const { return *m_column; }

private:
    const Column* m_column;
};

// The statement that reads the one row a save or an import writes: "first 1"
// for Firebird, "top 1" for SQL Server.
QString settingsRowStatement(ConnectionMode mode);

// Called with the row as stored, just before the save writes it, while the
// save holds the row.
using BeforeWrite = std::function<void(const SettingsRow& stored)>;

// Writes the controls into the first settings row of the connected database, or
// into a new row when the table has none, and commits it. The row is read with
// its lock and written in that one transaction. The statement follows
// the connection mode. Columns are written in save order; a value that cannot
// be saved raises ColumnValueError before anything reaches the database and
// leaves the row in edit.
//
// A column that another program changed since `loaded` was read, and whose
// control the technician left as loaded, keeps the stored value: the till's
// invoice number, say, goes on from where the till left it. Without `loaded`
// every column is written from its control.
void saveSettings(db::Query& row, ConnectionMode mode, const LoadedSettings* loaded,
                  const ControlValueOf& controlValue, const BeforeWrite& beforeWrite = {});

} // namespace store
