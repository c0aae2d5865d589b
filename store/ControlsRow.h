#pragma once

#include "store/SettingsRow.h"
#include "store/SettingsSave.h"

namespace store {

// The row that saving would write now: every catalogue column with its
// control's value (a number as an integer column, a text as a text column), a
// control that holds nothing saveable as NULL. The window checks this row, so
// the technician can fix a value and check again before saving.
SettingsRow settingsRowOf(const ControlValueOf& controlValue);

} // namespace store
