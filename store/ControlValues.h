#pragma once

#include "platform/db/Value.h"

#include <QString>

namespace store {

struct Column;

// The values a column's control in the window can show and give back: a flag
// its two, a list its items by index (-1: none chosen, as a combo box whose
// text matches no item saves), a spin box its range. A value outside them is
// one that loading would show as something else and saving would change.

// Whether the control shows `value` as it is. Null, and any value of a column
// whose control takes free text, pass.
bool controlShows(const Column& column, const db::Value& value);

// The values the control takes, for a message or a listing: "0 (NFCE), 1
// (SAT)", "de 1 a 999". Empty where the control takes free text.
QString allowedValues(const Column& column);

} // namespace store
