#pragma once

class TForm1;

namespace store {

// Fills every control of the window from the settings row of the database now
// connected: the operating-mode pages from the stored mode, the payment methods
// of table formas, then each column by its encoding in load order (the page
// rules run as their switches change). Writes nothing and leaves the settings
// query open on its row. A failure stops at the failing step; what was filled
// stays filled.
void loadSettings(TForm1& form);

} // namespace store
