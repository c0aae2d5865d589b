#pragma once

#include "platform/db/Value.h"
#include "store/SettingsRow.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Settings rows for the checks' tests, made in memory.
namespace CheckRows {

// A till that sells, in NFC-e mode: the values the checks read, by column.
// Folders are under /pdv, the printer on /dev/usb/lp0, the logo /pdv/logo.png,
// the certificate's serial 0A1B2C3D, issuer 1.
QMap<QString, db::Value> goodValues();

// "COLUMN=text", "COLUMN=#12" (a number), "COLUMN=" (empty text), "COLUMN=~"
// (NULL), applied over `values` (the good ones by default).
QMap<QString, db::Value> withChanges(const QStringList& changes,
                                     QMap<QString, db::Value> values = goodValues());

// A row of every catalogue column: the given values, the rest NULL.
store::SettingsRow rowOf(const QMap<QString, db::Value>& values);

} // namespace CheckRows
