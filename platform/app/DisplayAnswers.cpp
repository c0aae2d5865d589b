/*
 * Opens an XCB connection to the default display and closes it at once, reporting whether it
 * failed.
 */
#include "platform/app/DisplayAnswers.h"

#include <xcb/xcb.h>

namespace pdv {

bool x11DisplayAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace pdv
