#pragma once

#include "platform/db/Value.h"
#include "store/JsonText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace store {

class SettingsRow;
struct Column;
enum ConnectionMode : int;

// A settings file is UTF-8 JSON holding the catalogue's columns of one settings
// row, each value exactly as stored:
//
//   {
//     "formato": "pdvconfig-parametros/1",
//     "exportado_em": "2026-12-12T19:40:05-03:00",
//     "origem": {"modo": "Firebird", "servidor": "localhost"},
//     "colunas": {"NFCE_NUMERO": "000123", "NFCE_AMBIENTE": 5, "HOST_POSTO": null, ...}
//   }
//
// Integers are JSON numbers written from their 64-bit value (never through a
// double); NUMERIC and DECIMAL are strings of their exact decimal text; texts
// are the characters the column's character set decodes, line breaks as they
// are; NULL is null.
inline constexpr char kFileFormatName[] = "pdvconfig-parametros";
inline constexpr int kFileFormatVersion = 1;

// Where an exported row was read, for the person who reads the file.
struct FileOrigin
{
    QString mode;     // "Firebird" or "SQL Server"
    QString server;   // the host (and instance) that answered
    QString database; // the database's name (SQL Server) or path (Firebird)
    // The machine the file was written on: with "localhost" as the server it
    // is what tells one till's file from another's.
    QString machine = thisMachine();

    static QString thisMachine();
};

// Whether two origins name the same till's database: the same host (the
// writing machine where the server was this machine's loopback) and the same
// database. An origin that does not say its machine is never the same.
bool sameTill(const FileOrigin& a, const FileOrigin& b);

// The origin of a row read through `connection`, connected in `mode`.
FileOrigin originOf(ConnectionMode mode, const db::Connection& connection);

// The file for the catalogue's columns of `row`, under the names the table
// gives them, in the order of the window's pages. Raises when the table lacks a
// column of the catalogue or holds one in a kind of value the file cannot keep.
// A template ("modelo": true) leaves out the columns that belong to one till.
enum class FileKind { WholeRow, Template };
QByteArray writeSettingsFile(const SettingsRow& row, const FileOrigin& origin, const QDateTime& exportedAt,
                             FileKind kind = FileKind::WholeRow);

// One value as the file writes it, a JSON literal. Raises for a kind the file
// does not keep (dates, binary data).
QByteArray jsonLiteral(const db::Value& value);

// Whether the catalogue marks the column secret (see Column::secret); false
// for a name the catalogue does not know.
bool isSecretColumn(const QString& name);

// A column of a file as read: the catalogue's column it names, the name as the
// file writes it, and its JSON value as written, not yet checked against the
// database.
struct FileColumn
{
    const Column* column;
    QString name;
    JsonValue value;
};

// A settings file as read, its columns in the catalogue's order.
struct SettingsFile
{
    std::vector<FileColumn> columns;
    // Where it was exported, when it says so ("origem").
    std::optional<FileOrigin> origin;
    bool isTemplate = false; // "modelo": true
};

// Reads a settings file. Raises, with a message the technician reads, when the
// bytes are not UTF-8 JSON, not this format, of a newer version of it, when a
// key is named twice anywhere in the file, or when a column is unknown to the
// catalogue or named twice (names compared without regard to case, a column's
// load and save names being one column).
SettingsFile readSettingsFile(const QByteArray& bytes);

} // namespace store
