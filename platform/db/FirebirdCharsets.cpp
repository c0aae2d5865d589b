/*
 * Converts Firebird text between a column's raw bytes and Unicode, using the numeric id of the
 * column's declared character set. kKnown is the one list of handled ids: name, idOf and supported
 * all search it, while decode and encode switch on the same ids and return nullopt for any other.
 * UTF8 and UNICODE_FSS go through strict UTF-8, ISO8859_1 through Latin-1, and NONE, ASCII,
 * WIN1252 and OCTETS through the Windows-1252 table.
 */
#include "platform/db/FirebirdCharsets.h"

#include "platform/db/Win1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace db::fb::charsets {

namespace {

struct Known
{
    unsigned id;
    const char* name;
};

constexpr Known kKnown[] = {
    {kNone, "NONE"}, {kOctets, "OCTETS"},       {kAscii, "ASCII"},     {kUnicodeFss, "UNICODE_FSS"},
    {kUtf8, "UTF8"}, {kIso8859_1, "ISO8859_1"}, {kWin1252, "WIN1252"},
};

// Stateless, so each call starts fresh. Any malformed sequence sets hasError and yields nullopt
// instead of keeping replacement characters.
std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString name(unsigned id)
{
    for (const Known& known : kKnown) {
        if (known.id == id)
            return QString::fromLatin1(known.name);
    }
    return QStringLiteral("CHARSET_%1").arg(id);
}

unsigned idOf(const QString& name)
{
    for (const Known& known : kKnown) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return known.id;
    }
    // An unknown id round-trips through name and idOf: 99 becomes "CHARSET_99", and toUInt reads
    // 99 back from after the 8-character prefix.
    if (name.startsWith(QLatin1String("CHARSET_")))
        return name.mid(8).toUInt();
    // Any other name falls back to NONE.
    return kNone;
}

bool supported(unsigned id)
{
    for (const Known& known : kKnown) {
        if (known.id == id)
            return true;
    }
    return false;
}

int bytesPerCharacter(unsigned id)
{
    // Worst case per character: a UTF8 character can take up to 4 bytes and a UNICODE_FSS one up
    // to 3. Every other id counts 1.
    switch (id) {
    case kUtf8:
        return 4;
    case kUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

std::optional<QString> decode(const QByteArray& bytes, unsigned id)
{
    switch (id) {
    case kUtf8:
    case kUnicodeFss: {
        // The server checks UTF-8 on the way in; anything else here would be
        // shown and stored back wrongly, so it is not guessed at.
        if (std::optional<QString> text = strictUtf8(bytes))
            return text;
        return std::nullopt;
    }
    case kIso8859_1:
        return QString::fromLatin1(bytes);
    case kNone:
    case kAscii:
    case kWin1252:
    case kOctets:
        return win1252::decode(bytes);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> encode(const QString& text, unsigned id)
{
    switch (id) {
    case kUtf8:
    case kUnicodeFss: {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError())
            return std::nullopt;
        return bytes;
    }
    case kIso8859_1:
        // Latin-1 covers only U+0000 to U+00FF. Any higher code unit, surrogates included, rejects
        // the whole text before toLatin1 could lose it.
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return text.toLatin1();
    case kAscii:
        // Same check for the 7-bit range of ASCII.
        for (const QChar c : text) {
            if (c.unicode() > 0x7F)
                return std::nullopt;
        }
        return text.toLatin1();
    case kNone:
    case kWin1252:
    case kOctets: {
        QByteArray bytes;
        if (!win1252::encode(text, bytes))
            return std::nullopt;
        return bytes;
    }
    default:
        return std::nullopt;
    }
}

} // namespace db::fb::charsets
