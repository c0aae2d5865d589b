#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252, exact in both directions. Terminals written by Windows
// programs keep these bytes in WIN1252 and NONE columns, so a text must come back
// to the database byte for byte. The five bytes the code page leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the control characters of the same number, as
// Windows itself does, so every byte string decodes and re-encodes unchanged.
namespace db::win1252 {

QString decode(const QByteArray& bytes);

// False when some character of `text` has no byte in the code page; `out` is
// then incomplete and must not be used.
bool encode(const QString& text, QByteArray& out);

} // namespace db::win1252
