#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with its named parameters (":cod") turned into positional ones
// ("?"), for clients that only bind by position. `names` holds the name of each
// "?" in order, as written; a name used twice appears twice. Text inside string
// literals, quoted identifiers and comments is left alone.
struct PositionalSql
{
    QString sql;
    QStringList names;
};

PositionalSql toPositional(const QString& sql);

} // namespace db
