#pragma once

#include "core/Error.h"

#include <QString>

// The message of the pdv::Error that `action` raises, or a null text when it
// raises none; other exceptions pass through and fail the test.
template <class F> QString errorOf(F&& action)
{
    try {
        action();
    } catch (const pdv::Error& e) {
        return e.message().isNull() ? QStringLiteral("") : e.message();
    }
    return QString();
}
