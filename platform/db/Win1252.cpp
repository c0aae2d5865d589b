/*
 * Converts between Windows code page 1252 bytes and QString, one byte per UTF-16 unit in each
 * direction. Decoding sends bytes 0x80..0x9F through the table and every other byte to the
 * character of the same number. Encoding reverses this unit by unit through byteFor and fails on
 * the first unit that has no byte.
 */
#include "platform/db/Win1252.h"

#include <array>

namespace db::win1252 {

namespace {

// 0x80..0x9F; the rest of the code page is ISO 8859-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool byteFor(char16_t unit, char& byte)
{
    // Below 0x80 and from 0xA0 to 0xFF, byte and character have the same number; for example
    // U+00E9 becomes byte 0xE9.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        byte = char(unit);
        return true;
    }
    // Otherwise a linear search of the table: a unit found at position i is byte 0x80 + i.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == unit) {
            byte = char(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The output has exactly as many characters as there are bytes, so each byte is written to
        // its own position.
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kHigh[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

bool encode(const QString& text, QByteArray& out)
{
    out.resize(text.size());
    char* bytes = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Returns at the first unit with no byte, and the later bytes of out stay unset.
        if (!byteFor(text[i].unicode(), bytes[i]))
            return false;
    }
    return true;
}

} // namespace db::win1252
