/*
 * Rewrites a statement's ":name" parameters as "?" in one left-to-right scan and copies every
 * other character unchanged. Quoted text and comments are copied whole by jumping past their end,
 * so a colon inside them is never taken for a parameter.
 */
#include "platform/db/NamedParams.h"

namespace db {

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool insideName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a literal or identifier that opened with `quote` at `from`;
// a doubled quote inside it is an escaped one.
qsizetype skipQuoted(const QString& sql, qsizetype from, QChar quote)
{
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // A doubled quote, as in 'it''s', is stepped over as a pair so the scan does not stop
            // at its first half.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed literal runs to the end of the statement: for "'abc" the result is 4, the text's
    // size.
    return sql.size();
}

} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(sql, i, c);
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            end = i + 2; // "::" is no parameter
        } else if (c == u':' && i + 1 < sql.size() && startsName(sql[i + 1])) {
            end = i + 2;
            while (end < sql.size() && insideName(sql[end]))
                ++end;
            result.names.append(sql.mid(i + 1, end - i - 1));
            result.sql.append(u'?');
            i = end;
            continue;
        }
        result.sql.append(QStringView(sql).mid(i, end - i));
        i = end;
    }
    return result;
}

} // namespace db
