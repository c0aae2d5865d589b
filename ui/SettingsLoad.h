#pragma once

#include "store/SettingsRow.h"

struct Form1Controls;

namespace db {
class Query;
}

namespace ui {

// Fills every control of the window from the settings row of the database now
// connected: the operating-mode pages from the stored mode, the payment methods
// of table formas, then each column by its encoding in load order (the page
// rules run as their switches change). Writes nothing and leaves the settings
// query open. A failure stops at the failing step; what was filled stays
// filled. Returns the row as read.
store::SettingsRow loadSettings(Form1Controls& controls, db::Query& settings, db::Query& paymentMethods);

} // namespace ui
