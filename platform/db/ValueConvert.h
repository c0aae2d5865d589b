#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Value.h"

#include <QString>
#include <optional>

// The conversions between a column's value and the integer or text the program
// reads and writes, whatever the client. Every failure is a pdv::Error with the
// message the technician reads.
namespace db::convert {

// Characters as a database counts them in a column's length: a character
// outside the 16-bit range (two QChars) is one.
int characterCount(const QString& text);

// A fixed-length (CHAR) text without the blanks the server pads it with. They
// are not data: the server pads again when the text is written back.
QString withoutPadding(QString text);

// Leading blanks and an optional sign, then digits and nothing else.
std::optional<qint64> parseInteger(const QString& text);

// NULL reads as 0, except from a text column, whose text must be an integer (so
// a NULL or empty text raises). A scaled number or a float is truncated toward
// zero. A value outside the 32-bit range, or a text that is not an integer,
// raises "'<text>' is not a valid integer value". Booleans read as 1 and 0.
int toInteger(const Value& value, const ColumnInfo& column);

// NULL reads as empty text; integers as plain digits; a scaled number exactly,
// with '.' and all the scale's digits; dates and times in ISO form.
QString toText(const Value& value);

// The value an integer becomes in the column, checked against its width (or,
// as text, against the column's length).
Value fromInteger(int number, const ColumnInfo& column);

// The value a text becomes in the column. Into a number, date or boolean column
// an empty text is NULL and anything else must convert, or it raises "'<text>'
// is not a valid <kind> value for field '<column>'". A scaled number converts
// exactly (rounded half away from zero to the column's scale); '.' or ',' may
// separate the decimals. Into a text column the text is kept as it is; a
// column of known length refuses a longer text, naming the column, its limit
// and the text's length, before anything is sent (the server checks again).
Value fromText(const QString& text, const ColumnInfo& column);

} // namespace db::convert
