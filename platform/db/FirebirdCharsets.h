#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The character sets of Firebird text columns. The driver attaches with
// character set NONE, so the server hands over and takes every text in its
// column's own bytes; the conversion to and from Unicode happens here, once, by
// the column's declared set. NONE holds what Windows programs wrote, which is
// Windows-1252.
namespace db::fb::charsets {

constexpr unsigned kNone = 0;
constexpr unsigned kOctets = 1;
constexpr unsigned kAscii = 2;
constexpr unsigned kUnicodeFss = 3;
constexpr unsigned kUtf8 = 4;
constexpr unsigned kIso8859_1 = 21;
constexpr unsigned kWin1252 = 53;

// "WIN1252", "UTF8", ...; "CHARSET_<id>" for one this program does not convert.
QString name(unsigned id);
unsigned idOf(const QString& name);
bool supported(unsigned id);
// Bytes the server reserves per character in a CHAR or VARCHAR of the set.
int bytesPerCharacter(unsigned id);

// nullopt when the set is not one this program converts.
std::optional<QString> decode(const QByteArray& bytes, unsigned id);
// nullopt when a character has no code in the set (or the set is unknown).
std::optional<QByteArray> encode(const QString& text, unsigned id);

} // namespace db::fb::charsets
