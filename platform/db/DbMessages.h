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

// The server answered the commit of a write with a refusal (a trigger, a
// constraint checked at commit, a connection it ended): the transaction was
// rolled back at once, and the row is free again.
QString commitRefused(const QString& clientText);

// The commit was asked and no answer came back (the connection fell while the
// server had it): the server may have kept the write or not.
QString commitUnknown(const QString& clientText);

} // namespace db::messages
