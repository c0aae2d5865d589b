#pragma once

#include "support/RecordingDrivers.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class TForm1;

// Terminal databases for the settings tests (tests/sql/settings_*.sql) and what
// the tests need to look at them from outside the window.
namespace SettingsDb {

// How a NULL reads in rows().
inline const QString kNull = QStringLiteral("<NULL>");

using Row = QMap<QString, QString>; // column name -> value as text

// How the schema declares its texts: VARCHAR(n) and BLOB texts, as most
// terminals have them, or every text column CHAR(n), as some older ones do.
enum class Texts { Varying, Fixed };

// Creates database <name> with the settings schema; with `withRow` also the
// sample terminal's payment methods, issuers and settings row. `extraSql` runs
// last (updates, dropped columns and so on).
QString create(const QString& name, const QString& extraSql = QString(), bool withRow = true,
               Texts texts = Texts::Varying);

// Every row of PARAMETROS, every column as text (kNull for NULL), in the order
// the database returns them. Read through a connection of its own.
QList<Row> rows(const QString& path);
// The one row; fails the calling test when there is not exactly one.
Row onlyRow(const QString& path);

// The columns of PARAMETROS, in their order.
QStringList columns(const QString& path);

// A window whose chain ends on `path` (its SQL Server stages are refused), not
// yet shown or loaded.
std::unique_ptr<TForm1> makeWindow(const QString& path);
// Picks "Firebird" as the technician does it: one connection, one load.
void pickFirebird(TForm1& form);
// Both: a window loaded once from `path`.
std::unique_ptr<TForm1> openWindow(const QString& path);

// A window on two databases, shown as the program shows it: its SQL Server
// stage (a named instance, as a till's own server is) answers with the Firebird
// database `sqlServerStandIn`, so the window loads from that one; its Firebird
// stage opens `firebird` (an empty path: a Firebird stage that fails too). The
// log records what the window asks of both and outlives the window.
struct TwoDatabaseWindow
{
    TwoDatabaseWindow(const QString& sqlServerStandIn, const QString& firebird);
    ~TwoDatabaseWindow();
    TwoDatabaseWindow(const TwoDatabaseWindow&) = delete;
    TwoDatabaseWindow& operator=(const TwoDatabaseWindow&) = delete;

    DriverLog log;
    std::unique_ptr<TForm1> form;
};

// The state of the control bound to a column, as one text: an edit's text, a
// radio group's index, "index:text" for a combo box, "checked"/"unchecked", a
// spin edit's number, a memo's text (CR LF breaks), a check list's flags, and
// for the price limit "checked|unchecked <text> shown|hidden".
QString controlState(TForm1& form, const QString& columnName);

} // namespace SettingsDb
