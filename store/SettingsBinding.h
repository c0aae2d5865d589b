#pragma once

class TForm1;

namespace db {
class Query;
}

namespace store {

struct Column;

// Fills the column's control from the query's current row by the column's
// encoding. A missing column raises the query's "Field '...' not found".
void loadColumn(TForm1& form, const Column& column, db::Query& row);

// Writes the column's control into the query's edited row by its encoding.
void saveColumn(TForm1& form, const Column& column, db::Query& row);

} // namespace store
