#pragma once

#include "platform/db/Value.h"

#include <optional>

// Exact arithmetic on decimal texts: a scaled NUMERIC never takes a trip
// through a double, so 1.005 stays 1.005 and 18 significant digits survive.
namespace db::decimal {

// "-1234.56" from the stored integer -123456 and scale 2.
Decimal fromScaled(qint64 unscaled, int scale);

// The stored integer and scale of a decimal text at its own number of digits
// after the point; nullopt when it does not fit in 64 bits.
struct Scaled
{
    qint64 unscaled = 0;
    int scale = 0;
};
std::optional<Scaled> toScaled(const Decimal& value);

// The same value at `scale` digits after the point (rounded half away from
// zero when digits are dropped); nullopt when it does not fit in 64 bits.
std::optional<qint64> unscaledAt(const Decimal& value, int scale);

// A number as a person types it: leading blanks, an optional sign, digits with
// '.' or ',' before the decimals, nothing after. Rounded half away from zero to
// `scale` digits after the point, and written with exactly that many.
std::optional<Decimal> parse(const QString& text, int scale);

// The integer part (truncated toward zero) as decimal digits with its sign.
QString integerPart(const Decimal& value);

} // namespace db::decimal
