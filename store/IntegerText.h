#pragma once

#include <QString>
#include <optional>

namespace store {

// A whole number as the technician may type it: leading blanks, an optional sign,
// decimal digits and nothing after them, within the 32-bit range. Anything else,
// an empty text included, is no number: a value is never guessed from part of a
// text.
std::optional<int> parseWholeNumber(const QString& text);

} // namespace store
