#pragma once

class TForm1;

namespace store {

// Writes every control of the window into the first settings row of the
// connected database, or into a new row when the table has none, and commits it.
// The statement follows the connection mode. A failure raises before anything
// reaches the database and leaves the row in edit; the next save starts over.
void saveSettings(TForm1& form);

} // namespace store
