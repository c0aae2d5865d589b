#pragma once

#include "store/SettingsRow.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// Terminal databases for the settings-file tests, and the settings row read
// back exactly, through a connection of the test's own.
namespace SettingsRows {

// tests/sql/settings_schema.sql; with `wide`, LIMITE_PRECO is NUMERIC(18,4) and
// ID_EMITENTE BIGINT, for exact decimals and integers beyond a double's.
QString schema(bool wide);

// Creates database <name> in `charset` with that schema; with `withRow` the busy
// terminal's row of tests/sql/settings_row.sql. `extraSql` runs last.
QString create(const QString& name, const QString& charset, bool wide, bool withRow,
               const QString& extraSql = QString());

// The first row of "select * from parametros", every column, exact values.
store::SettingsRow read(const QString& path);
int rowCount(const QString& path);

// The stored bytes of every text column of the catalogue, by column name, as
// the database keeps them in its own character set.
QMap<QString, QByteArray> textBytes(const QString& path);

// The columns whose values differ, "NAME: a | b" each; empty when the rows are
// equal. `onlyCatalogue` compares the catalogue's columns alone.
QString differences(const store::SettingsRow& a, const store::SettingsRow& b, bool onlyCatalogue = false);

} // namespace SettingsRows
