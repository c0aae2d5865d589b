/*
 * Converts between the Value variants a driver reads and the int or text a caller uses, guided by
 * each column's kind, length and scale. toInteger and toText read whichever alternative is
 * present. fromInteger and fromText build a Value of the column's kind, checking integer width,
 * numeric scale and text length. Failures raise pdv::Error, quoting the offending text and, on the
 * writing side, the column name. parseInteger and characterCount are shared by both directions and
 * exposed for other callers.
 */
#include "platform/db/ValueConvert.h"

#include "core/Error.h"
#include "platform/db/DbMessages.h"
#include "platform/db/Decimals.h"
#include "platform/db/Win1252.h"

#include <cmath>
#include <limits>

namespace db::convert {

namespace {

// The message on reading names no column; notValidFor, used on writing, names it.
[[noreturn]] void notAnInteger(const QString& text)
{
    throw pdv::Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void notValidFor(const QString& text, const char* kind, const ColumnInfo& column)
{
    throw pdv::Error(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                         .arg(text, QLatin1String(kind), column.name));
}

int checkedInt(qint64 number, const QString& text)
{
    // For example, 3000000000 is outside int and raises the message with the given text.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        notAnInteger(text);
    return int(number);
}

// Integer columns carry their storage width in bytes; 0 when the client does not say.
bool fitsWidth(qint64 unscaled, int bytes)
{
    // With a width of 2, 40000 fails; any other width, such as 0 or 8, accepts every value.
    switch (bytes) {
    case 1:
        return unscaled >= -128 && unscaled <= 127;
    case 2:
        return unscaled >= std::numeric_limits<qint16>::min() &&
               unscaled <= std::numeric_limits<qint16>::max();
    case 4:
        return unscaled >= std::numeric_limits<qint32>::min() &&
               unscaled <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

bool isTextKind(ColumnKind kind)
{
    // These kinds make a NULL fail in toInteger instead of reading as 0.
    return kind == ColumnKind::Text || kind == ColumnKind::TextBlob || kind == ColumnKind::Binary;
}

QString timeText(const QTime& time)
{
    // Milliseconds appear only when nonzero: 10:05:00.250, but otherwise 10:05:00.
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// A text for a column of known length must fit it, counted in characters as
// the column's length is (a character outside the 16-bit range is one).
Value fittingText(const QString& text, const ColumnInfo& column)
{
    // Only Text with a declared length is checked; TextBlob is never limited.
    if (column.kind == ColumnKind::Text && column.length > 0) {
        const int length = characterCount(text);
        if (length > column.length)
            throw pdv::Error(messages::textTooLong(column.name, column.length, length));
    }
    return text;
}

Value integerValue(qint64 number, const QString& text, const ColumnInfo& column)
{
    if (!fitsWidth(number, column.length))
        notValidFor(text, "integer", column);
    return number;
}

Value numericValue(const Decimal& number, const QString& text, const ColumnInfo& column)
{
    // The number must be representable at the column's scale, as decimal::unscaledAt reports, and
    // fit the column's byte width.
    const std::optional<qint64> unscaled = decimal::unscaledAt(number, column.scale);
    if (!unscaled || !fitsWidth(*unscaled, column.length))
        notValidFor(text, "numeric", column);
    return number;
}

std::optional<bool> parseBoolean(const QString& text)
{
    // Trimmed and lowercased; "não" is built with fromUtf8 because it is not ASCII.
    const QString word = text.trimmed().toLower();
    for (const char* yes : {"true", "t", "1", "sim", "s", "yes", "y"}) {
        if (word == QLatin1String(yes))
            return true;
    }
    for (const char* no : {"false", "f", "0", "não", "nao", "n", "no"}) {
        if (word == QString::fromUtf8(no))
            return false;
    }
    return std::nullopt;
}

template <class T> T parseFirst(const QString& text, std::initializer_list<const char*> formats)
{
    // The first format yielding a valid value wins, so the order of the lists decides ambiguous
    // text; if none matches, the result is invalid.
    for (const char* format : formats) {
        const T value = T::fromString(text, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    return T();
}

} // namespace

int characterCount(const QString& text)
{
    qsizetype count = text.size();
    // A surrogate pair counts once: "a" followed by an emoji has size 3 and one low surrogate, so
    // it counts 2.
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            --count;
    }
    return int(count);
}

QString withoutPadding(QString text)
{
    qsizetype end = text.size();
    // Only trailing blanks are removed; tabs and leading blanks stay.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

std::optional<qint64> parseInteger(const QString& text)
{
    qsizetype i = 0;
    // Leading blanks are allowed, but not trailing ones; empty or sign-only text gives nullopt.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    quint64 magnitude = 0;
    // A negative value may reach 2^63, so −9223372036854775808 parses.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        // Checked before multiplying: at magnitude 922337203685477580 with limit
        // 9223372036854775807 and digit 8, (limit − 8) / 10 = 922337203685477579 < magnitude, so
        // the text is refused.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The unsigned negation wraps, so a magnitude of 2^63 becomes the qint64 minimum.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

int toInteger(const Value& value, const ColumnInfo& column)
{
    // A NULL from a text-like column raises the message with empty text; from other kinds it reads
    // as 0.
    if (isNull(value)) {
        if (isTextKind(column.kind))
            notAnInteger(QString());
        return 0;
    }
    if (const auto* number = std::get_if<qint64>(&value))
        return checkedInt(*number, QString::number(*number));
    if (const auto* number = std::get_if<Decimal>(&value)) {
        // The integer part as decimal::integerPart gives it, then the int range check.
        const std::optional<qint64> whole = parseInteger(decimal::integerPart(*number));
        if (!whole)
            notAnInteger(number->text);
        return checkedInt(*whole, number->text);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        // Truncated toward zero, so −2.7 gives −2; NaN, infinity and values outside int are
        // refused.
        const double whole = std::trunc(*number);
        if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() ||
            whole > std::numeric_limits<int>::max())
            notAnInteger(toText(value));
        return int(whole);
    }
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? 1 : 0;
    if (std::holds_alternative<QString>(value) || std::holds_alternative<QByteArray>(value)) {
        // Bytes go through toText first, so they are decoded by win1252::decode before parsing.
        const QString text = toText(value);
        const std::optional<qint64> number = parseInteger(text);
        if (!number)
            notAnInteger(text);
        return checkedInt(*number, text);
    }
    // Dates, times and timestamps reach here and raise the message with their text.
    notAnInteger(toText(value));
}

QString toText(const Value& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    if (const auto* number = std::get_if<Decimal>(&value))
        return number->text;
    // The shortest text that reads back as the same double.
    if (const auto* number = std::get_if<double>(&value))
        return QString::number(*number, 'g', QLocale::FloatingPointShortest);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return win1252::decode(*bytes);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto* date = std::get_if<QDate>(&value))
        return date->toString(Qt::ISODate);
    if (const auto* time = std::get_if<QTime>(&value))
        return timeText(*time);
    if (const auto* stamp = std::get_if<QDateTime>(&value))
        return stamp->date().toString(Qt::ISODate) + u' ' + timeText(stamp->time());
    // NULL reads as empty text.
    return QString();
}

Value fromInteger(int number, const ColumnInfo& column)
{
    const QString text = QString::number(number);
    switch (column.kind) {
    case ColumnKind::Integer:
        return integerValue(number, text, column);
    case ColumnKind::Numeric:
        // An int has no decimals, so it is made at scale 0 and then checked against the column's
        // scale and width.
        return numericValue(decimal::fromScaled(number, 0), text, column);
    case ColumnKind::Float:
        return double(number);
    case ColumnKind::Boolean:
        return number != 0;
    case ColumnKind::Text:
        return fittingText(text, column);
    case ColumnKind::TextBlob:
        return text;
    case ColumnKind::Binary:
        // A Binary column gets the Latin-1 bytes of the digits.
        return text.toLatin1();
    default:
        // Other kinds store the number unchecked.
        return qint64(number);
    }
}

Value fromText(const QString& text, const ColumnInfo& column)
{
    // Text-like kinds are handled before the empty check, so empty text stays empty there, while
    // for every later kind it stores NULL.
    switch (column.kind) {
    case ColumnKind::Text:
        return fittingText(text, column);
    case ColumnKind::TextBlob:
    case ColumnKind::Other:
        return text;
    case ColumnKind::Binary: {
        QByteArray bytes;
        if (!win1252::encode(text, bytes))
            notValidFor(text, "binary", column);
        return bytes;
    }
    default:
        break;
    }
    if (text.isEmpty())
        return Value();
    switch (column.kind) {
    case ColumnKind::Integer: {
        const std::optional<qint64> number = parseInteger(text);
        if (!number)
            notValidFor(text, "integer", column);
        return integerValue(*number, text, column);
    }
    case ColumnKind::Numeric: {
        const std::optional<Decimal> number = decimal::parse(text, column.scale);
        if (!number)
            notValidFor(text, "numeric", column);
        return numericValue(*number, text, column);
    }
    case ColumnKind::Float: {
        // Only the plain forms a person types: digits with '.' or ',' and an exponent.
        QString plain = text;
        plain.replace(u',', u'.');
        bool ok = false;
        const double number = plain.toDouble(&ok);
        // "1,5" becomes 1.5, but "1,234.5" has two separators and is refused.
        if (!ok || !std::isfinite(number) || text.count(u',') + text.count(u'.') > 1)
            notValidFor(text, "float", column);
        return number;
    }
    case ColumnKind::Boolean: {
        const std::optional<bool> flag = parseBoolean(text);
        if (!flag)
            notValidFor(text, "boolean", column);
        return *flag;
    }
    case ColumnKind::Date: {
        // ISO is tried first, then the day-first form.
        const QDate date = parseFirst<QDate>(text.trimmed(), {"yyyy-MM-dd", "dd/MM/yyyy"});
        if (!date.isValid())
            notValidFor(text, "date", column);
        return date;
    }
    case ColumnKind::Time: {
        const QTime time = parseFirst<QTime>(text.trimmed(), {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"});
        if (!time.isValid())
            notValidFor(text, "time", column);
        return time;
    }
    case ColumnKind::Timestamp: {
        // The date-only forms give midnight.
        const QDateTime stamp = parseFirst<QDateTime>(
            text.trimmed(), {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                             "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"});
        if (!stamp.isValid())
            notValidFor(text, "date and time", column);
        // The database keeps no zone: the fields are what counts.
        return QDateTime(stamp.date(), stamp.time(), Qt::UTC);
    }
    default:
        return text;
    }
}

} // namespace db::convert
