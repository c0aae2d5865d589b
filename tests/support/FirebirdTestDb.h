#pragma once

#include "store/ConnectionProfiles.h"

#include <QString>

// Test databases on the local Firebird server, made with isql-fb from SQL text.
// A server that is not running fails the test: it is never skipped.
namespace FirebirdTestDb {

// The folder the server keeps the test databases in.
QString folder();
// tests/sql/<name>
QString sqlFile(const QString& name);

// Creates (replacing) database <folder>/<name>.fdb with the given default
// character set and runs `sql` in it (no CREATE DATABASE in it). Returns the path.
QString create(const QString& name, const QString& sql, const QString& charset = QStringLiteral("WIN1252"));
// The same at an exact path, for a file whose name the server's alias fixes.
QString createFile(const QString& path, const QString& sql,
                   const QString& charset = QStringLiteral("WIN1252"));
// Runs `sql` against an existing database and returns isql-fb's output; raises
// (QFAIL-style, through qFatal-free exception) on failure.
QString run(const QString& path, const QString& sql);

// Shuts the database down to a single attachment (gfix -shut single): while
// one is open, the server refuses any other, even its owner's.
void shutDownToOneAttachment(const QString& path);

// The Firebird connection profile for a database file on the local server.
store::Profile profile(const QString& path);
// Profiles whose SQL Server stages are really refused here and whose Firebird
// stage opens `path` (an empty path gives a Firebird stage that fails too).
store::ConnectionProfiles chainTo(const QString& path);

// How many statements of other attachments to the database are running now and
// name `table`: a write (or a read with lock) waiting for a row that another
// transaction holds is one of them; -1 when the server cannot say.
int runningStatementsOn(const QString& path, const QString& table);

// The file the server's alias maps the terminal's fixed path to.
QString terminalDatabaseFile();

} // namespace FirebirdTestDb
