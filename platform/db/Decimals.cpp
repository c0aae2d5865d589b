/*
 * Converts decimal numbers held as text. split() breaks the text into a sign, integer digits and
 * fraction digits, digitsAt() rounds those digits to a scale, and compose() writes them back as
 * canonical text. toScaled, unscaledAt and fromScaled convert between that text and a 64-bit
 * integer paired with a scale. Only parse() accepts a comma as the decimal point.
 */
#include "platform/db/Decimals.h"

namespace db::decimal {

namespace {

struct Parts
{
    bool negative = false;
    QString integer;  // digits, no leading zeros, may be empty
    QString fraction; // digits after the point
};

// Adds one to a string of digits, growing it when it carries out of the top.
void increment(QString& digits)
{
    // Example: "199" becomes "200", and "99" carries out of the top to become "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

std::optional<Parts> split(const QString& text, bool allowComma)
{
    Parts parts;
    qsizetype i = 0;
    // Leading spaces and tabs are skipped, but trailing ones are not: "1.5 " is rejected.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        parts.negative = text[i] == u'-';
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            (point ? parts.fraction : parts.integer).append(c);
        } else if ((c == u'.' || (allowComma && c == u',')) && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A sign alone, or a lone point such as "-" or ".", is rejected. ".5" and "5." are accepted.
    if (!anyDigit)
        return std::nullopt;
    while (!parts.integer.isEmpty() && parts.integer.front() == u'0')
        parts.integer.remove(0, 1);
    return parts;
}

// Rounds the fraction to `scale` digits, half away from zero, carrying into
// the integer digits; returns the digits of integer and fraction together.
QString digitsAt(Parts parts, int scale)
{
    QString fraction = parts.fraction;
    if (fraction.size() > scale) {
        // The rounding works on the magnitude, so the sign takes no part in it and halves round
        // away from zero. Example: "2.995" at scale 2 truncates to "99", the digit that follows is
        // 5, and "299" becomes "300", which compose writes as "3.00".
        const bool up = fraction[scale] >= u'5';
        fraction.truncate(scale);
        QString all = parts.integer + fraction;
        if (up)
            increment(all);
        return all;
    }
    fraction = fraction.leftJustified(scale, u'0');
    return parts.integer + fraction;
}

std::optional<qint64> toInt64(const QString& digits, bool negative)
{
    // Magnitudes up to 2^63 fit; the last one only when negative.
    quint64 magnitude = 0;
    for (const QChar c : digits) {
        const quint64 digit = c.unicode() - u'0';
        // Checking before multiplying keeps magnitude * 10 + 9 within quint64. The test that
        // follows rejects anything above 2^63, so only -9223372036854775808 reaches the top value.
        if (magnitude > (quint64(1) << 63) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
        if (magnitude > (quint64(1) << 63))
            return std::nullopt;
    }
    if (!negative && magnitude == (quint64(1) << 63))
        return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

Decimal compose(bool negative, QString digits, int scale)
{
    // Pads so there is at least one integer digit. Example: digits "5" at scale 2 become "005",
    // which gives "0.05".
    if (digits.size() <= scale)
        digits = digits.rightJustified(scale + 1, u'0');
    while (digits.size() > scale + 1 && digits.front() == u'0')
        digits.remove(0, 1);
    QString text = scale > 0 ? digits.left(digits.size() - scale) + u'.' + digits.right(scale) : digits;
    // A value that rounds to zero drops its minus sign, so "-0.001" at scale 2 becomes "0.00".
    const bool zero = digits.count(u'0') == digits.size();
    if (negative && !zero)
        text.prepend(u'-');
    return Decimal{text};
}

} // namespace

Decimal fromScaled(qint64 unscaled, int scale)
{
    const bool negative = unscaled < 0;
    const quint64 magnitude = negative ? 0 - quint64(unscaled) : quint64(unscaled);
    return compose(negative, QString::number(magnitude), scale);
}

std::optional<Scaled> toScaled(const Decimal& value)
{
    const std::optional<Parts> parts = split(value.text, false);
    if (!parts)
        return std::nullopt;
    const std::optional<qint64> unscaled = toInt64(parts->integer + parts->fraction, parts->negative);
    if (!unscaled)
        return std::nullopt;
    // The scale is the number of fraction digits as written: "1.50" gives {150, 2}, and "1." gives
    // {1, 0}.
    return Scaled{*unscaled, int(parts->fraction.size())};
}

std::optional<qint64> unscaledAt(const Decimal& value, int scale)
{
    const std::optional<Parts> parts = split(value.text, false);
    if (!parts)
        return std::nullopt;
    return toInt64(digitsAt(*parts, scale), parts->negative);
}

std::optional<Decimal> parse(const QString& text, int scale)
{
    const std::optional<Parts> parts = split(text, true);
    if (!parts)
        return std::nullopt;
    return compose(parts->negative, digitsAt(*parts, scale), scale);
}

QString integerPart(const Decimal& value)
{
    const std::optional<Parts> parts = split(value.text, false);
    // The fraction is cut off, not rounded: "-12.9" gives "-12". A value with no integer digits,
    // such as "-0.5", gives "0" without its sign.
    if (!parts || parts->integer.isEmpty())
        return QStringLiteral("0");
    return parts->negative ? u'-' + parts->integer : parts->integer;
}

} // namespace db::decimal
