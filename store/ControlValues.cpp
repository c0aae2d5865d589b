/*
 * Checks a stored column value against what the column's window control can represent. bounds maps
 * each encoding to an inclusive integer range, wholeNumber reduces the stored value to an integer
 * where it reads as one, and controlShows compares the two. allowedValues describes the same
 * ranges as text for messages, so its switch and the one in bounds must agree on every encoding.
 */
#include "store/ControlValues.h"

#include "store/SettingsCatalogue.h"

#include <QRegularExpression>
#include <optional>

namespace store {

namespace {

// The spin boxes of the window (the till's number, the scale's digits, the
// closing's copies) all run from 1 to 999.
constexpr qint64 kSpinMin = 1;
constexpr qint64 kSpinMax = 999;

// Integer, boolean, digit-string and whole-decimal values become a qint64; anything else yields
// nullopt, which controlShows treats as a value the control cannot show.
std::optional<qint64> wholeNumber(const db::Value& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? 1 : 0;
    if (const auto* text = std::get_if<QString>(&value)) {
        // A column of another schema may hold the index as text ("1").
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
        if (digits.match(*text).hasMatch())
            return text->toLongLong();
    }
    if (const auto* decimal = std::get_if<db::Decimal>(&value)) {
        // Accepts a decimal whose fraction is only zeros: "3.00" gives 3, while "3.5" gives
        // nothing.
        static const QRegularExpression whole(QStringLiteral("^(-?[0-9]{1,18})(\\.0*)?$"));
        const QRegularExpressionMatch match = whole.match(decimal->text);
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return std::nullopt;
}

// The lowest and highest value the control takes; nothing for free text.
std::optional<std::pair<qint64, qint64>> bounds(const Column& column)
{
    switch (column.encoding) {
    case Encoding::YesNo:
    case Encoding::InvertedCheck:
        return std::make_pair(qint64(0), qint64(1));
    case Encoding::ItemIndex:
        if (column.items.empty())
            return std::nullopt;
        // An item-index control takes -1 (none) up to the last item: three items give -1 to 2.
        return std::make_pair(qint64(-1), qint64(column.items.size()) - 1);
    case Encoding::SpinNumber:
        return std::make_pair(kSpinMin, kSpinMax);
    default:
        return std::nullopt;
    }
}

} // namespace

bool controlShows(const Column& column, const db::Value& value)
{
    const auto range = bounds(column);
    // No range means free text, which always passes; null passes for every encoding.
    if (!range || db::isNull(value))
        return true;
    const std::optional<qint64> number = wholeNumber(value);
    return number && *number >= range->first && *number <= range->second;
}

QString allowedValues(const Column& column)
{
    switch (column.encoding) {
    case Encoding::YesNo:
        return QStringLiteral("0 (Sim), 1 (Não)");
    case Encoding::InvertedCheck:
        return QStringLiteral("0 (marcado), 1 (desmarcado)");
    case Encoding::ItemIndex: {
        if (column.items.empty())
            return QString();
        QStringList values{QStringLiteral("-1 (nenhum)")};
        // Listed in the same order and over the same span as the range in bounds, so the text
        // names exactly the accepted values.
        for (qint64 i = 0; i < qint64(column.items.size()); ++i)
            values << QStringLiteral("%1 (%2)").arg(i).arg(column.itemText(i));
        return values.join(QStringLiteral(", "));
    }
    case Encoding::SpinNumber:
        return QStringLiteral("de %1 a %2").arg(kSpinMin).arg(kSpinMax);
    default:
        return QString();
    }
}

} // namespace store
