#pragma once

#include <QString>

// The access layer's own texts for failures that the technician has to act on,
// whatever the client. The client's text, when there is one, is kept.
namespace db::messages {

// Another transaction holds the row: a lock wait that ended or a write
// conflict. The first line says what to do; the client's text follows.
QString lockConflict(const QString& clientText);

// A text longer than its column, caught before anything is sent.
QString textTooLong(const QString& column, int limit, int length);

// An update that could not name its row in a WHERE clause.
QString rowNotIdentifiable(const QString& table);

} // namespace db::messages
