#pragma once

#include "store/SettingsFile.h"
#include "store/SettingsSave.h"

#include <QDateTime>
#include <QString>

// Before a save or an import changes the settings row, the row as it stands is
// kept as a settings file. Importing that file undoes the write.
namespace store {

inline constexpr int kCopiesKept = 100;

// $XDG_DATA_HOME/pdvconfig/copias, or ~/.local/share/pdvconfig/copias when
// XDG_DATA_HOME is unset or not an absolute path.
QString copiesFolder();

// Keeps `contents` as a new file of `folder` (created mode 0700 when missing),
// mode 0600, named by `when` to the millisecond ("2026-12-12_19-40-05.123.json"),
// and removes the oldest copies beyond the newest kCopiesKept. Returns the new
// file's path. When the copy cannot be written, raises a message naming the
// folder and leaves no part of it behind.
QString keepCopy(const QByteArray& contents, const QString& folder,
                 const QDateTime& when = QDateTime::currentDateTime());

// A BeforeWrite that keeps the row about to be overwritten in `folder`.
BeforeWrite copyBeforeWrite(FileOrigin origin, QString folder = copiesFolder());

} // namespace store
