/*
 * Reads a whole number one decimal digit at a time into a 64-bit total, stopping at the first
 * digit that takes it past the int range, so the total itself can never overflow.
 */
#include "store/IntegerText.h"

#include <limits>

namespace store {

std::optional<int> parseWholeNumber(const QString& text)
{
    int pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // Empty text, text of blanks only, or a sign alone ends here.
    if (pos == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    // The negative limit is one larger and is negated in 64 bits: "-2147483648" is accepted,
    // "2147483648" is not.
    const qint64 limit =
        negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

} // namespace store
