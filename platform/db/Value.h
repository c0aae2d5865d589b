#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace db {

// An exact decimal number as written in SQL: optional '-', digits, optional '.'
// and the scale's digits ("-12345678901234.5678"). Kept as text so that no value
// ever takes a trip through a double.
struct Decimal
{
    QString text;
    bool operator==(const Decimal& other) const { return text == other.text; }
};

// One column value of a row, as a driver reads it or is to write it.
// monostate is SQL NULL.
using Value = std::variant<std::monostate, qint64, Decimal, double, QString, QByteArray, bool, QDate, QTime,
                           QDateTime>;

inline bool isNull(const Value& value)
{
    return std::holds_alternative<std::monostate>(value);
}

} // namespace db
