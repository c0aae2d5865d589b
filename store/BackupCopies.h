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
// XDG_DATA_HOME is unset or not an absolute path. Always the effective user's
// own: an XDG_DATA_HOME or HOME of another user (sudo -E, su without "-") gives
// way to the home the password database names.
QString copiesFolder();

// Keeps `contents` as a new file of `folder` (created mode 0700 when missing),
// mode 0600, named by the order of writing and by `when` to the millisecond
// ("000107_2026-12-12_19-40-05.123.json"), and removes the first written
// copies beyond the newest kCopiesKept. The file is written whole and synced
// before it takes its name. Returns the new file's path. When the copy cannot
// be written, or `folder` or the folder above it is a symbolic link or another
// user's, raises a message naming the folder and leaves no part of it behind.
QString keepCopy(const QByteArray& contents, const QString& folder,
                 const QDateTime& when = QDateTime::currentDateTime());

// The path of the copy keepCopy() made last in this process; empty before the
// first. Safe from any thread.
QString lastKeptCopy();

// A BeforeWrite that keeps the row about to be overwritten in `folder`.
BeforeWrite copyBeforeWrite(FileOrigin origin, QString folder = copiesFolder());

} // namespace store
