/*
 * Builds Firebird test databases for the settings tests and reads their parametros row back, each
 * time through a connection it opens itself. create joins the schema, an optional row script and
 * any extra SQL, with a commit between the parts. read, rowCount and textBytes each open a fresh
 * connection on the database path. textBytes also calls read first to learn the columns.
 * differences only compares two rows that were already read and touches no database.
 */
#include "support/SettingsRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsFile.h"
#include "support/FirebirdTestDb.h"

#include <QStringList>
#include <memory>

namespace SettingsRows {

namespace {

// Each name/value pair of the test profile for the path is set before open is called. Every call
// uses the same connection name, and the caller owns the connection through the returned pointer.
std::unique_ptr<db::Connection> connect(const QString& path)
{
    auto connection = std::make_unique<db::Connection>(QStringLiteral("settings-rows"));
    for (const auto& [name, value] : FirebirdTestDb::profile(path))
        connection->setParam(name, value);
    connection->open();
    return connection;
}

// The comparison ignores case, so a database column reported as LIMITE_PRECO matches a catalogue
// saveName spelled limite_preco.
bool inCatalogue(const QString& name)
{
    for (const store::Column& column : store::catalogue())
        if (name.compare(QLatin1String(column.saveName), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Renders a value as the JSON literal a settings file would hold. When jsonLiteral throws, the
// text <?> is used instead, so one value that cannot be written still lets the whole difference
// report be built.
QString shown(const db::Value& value)
{
    try {
        return QString::fromUtf8(store::jsonLiteral(value));
    } catch (...) {
        return QStringLiteral("<?>");
    }
}

} // namespace

// This is plain text replacement. The script changes only where it spells the columns exactly as
// LIMITE_PRECO INTEGER and ID_EMITENTE INTEGER.
QString schema(bool wide)
{
    QString sql = FirebirdTestDb::sqlFile(QStringLiteral("settings_schema.sql"));
    if (wide) {
        sql.replace(QStringLiteral("LIMITE_PRECO INTEGER"), QStringLiteral("LIMITE_PRECO NUMERIC(18,4)"));
        sql.replace(QStringLiteral("ID_EMITENTE INTEGER"), QStringLiteral("ID_EMITENTE BIGINT"));
    }
    return sql;
}

// The commit after the schema ends the DDL before the row script runs. extraSql gets its own
// commit before it, so it runs after the row is already in place. The result is whatever
// FirebirdTestDb::create returns.
QString create(const QString& name, const QString& charset, bool wide, bool withRow, const QString& extraSql)
{
    QString sql = schema(wide) + QStringLiteral("\ncommit;\n");
    if (withRow)
        sql += FirebirdTestDb::sqlFile(QStringLiteral("settings_row.sql"));
    if (!extraSql.isEmpty())
        sql += QStringLiteral("\ncommit;\n") + extraSql;
    return FirebirdTestDb::create(name, sql, charset);
}

// fromQuery builds the row from the record the opened query stands on, which is the first row of
// parametros.
store::SettingsRow read(const QString& path)
{
    auto connection = connect(path);
    db::Query query(*connection, QStringLiteral("check"));
    query.setSql(QStringLiteral("select * from parametros"));
    query.open();
    return store::SettingsRow::fromQuery(query);
}

int rowCount(const QString& path)
{
    auto connection = connect(path);
    db::Query query(*connection, QStringLiteral("check"));
    query.setSql(QStringLiteral("select count(*) as n from parametros"));
    query.open();
    // Firebird folds the unquoted alias n to upper case, so the field has to be asked for as N.
    return query.field(QStringLiteral("N")).asInteger();
}

// read is called first only to learn each column's name and kind. Catalogue text columns are then
// selected again, cast to octets or to a binary blob. That way the bytes come back untranslated,
// in the database's own character set.
QMap<QString, QByteArray> textBytes(const QString& path)
{
    const store::SettingsRow row = read(path);
    QStringList names;
    QStringList selects;
    for (const db::ColumnInfo& column : row.columns()) {
        if (!inCatalogue(column.name))
            continue;
        if (column.kind == db::ColumnKind::Text)
            selects << QStringLiteral("cast(%1 as varchar(1600) character set octets)").arg(column.name);
        else if (column.kind == db::ColumnKind::TextBlob)
            selects << QStringLiteral("cast(%1 as blob sub_type binary)").arg(column.name);
        else
            continue;
        names << column.name;
    }
    auto connection = connect(path);
    db::Query query(*connection, QStringLiteral("bytes"));
    query.setSql(QStringLiteral("select %1 from parametros").arg(selects.join(QStringLiteral(", "))));
    query.open();
    const std::vector<db::Value> values = query.currentValues();
    QMap<QString, QByteArray> bytes;
    for (int i = 0; i < names.size(); ++i) {
        const db::Value& value = values[std::size_t(i)];
        // A null column becomes the marker <NULL>, so in the map it stays distinct from an empty
        // text.
        bytes.insert(names[i], db::isNull(value) ? QByteArray("<NULL>") : std::get<QByteArray>(value));
    }
    return bytes;
}

// Walks the columns of a only, so a column that exists only in b is never reported. Each
// difference becomes one line such as LIMITE_PRECO: 10 | 12, and the lines are joined with
// newlines.
QString differences(const store::SettingsRow& a, const store::SettingsRow& b, bool onlyCatalogue)
{
    QStringList found;
    for (const db::ColumnInfo& column : a.columns()) {
        if (onlyCatalogue && !inCatalogue(column.name))
            continue;
        const int ia = a.indexOf(column.name);
        const int ib = b.indexOf(column.name);
        // A column that b lacks is reported as missing, and its values are not compared.
        if (ib < 0) {
            found << column.name + QStringLiteral(": missing");
            continue;
        }
        const db::Value& va = a.values()[std::size_t(ia)];
        const db::Value& vb = b.values()[std::size_t(ib)];
        if (!(va == vb))
            found << QStringLiteral("%1: %2 | %3").arg(column.name, shown(va), shown(vb));
    }
    return found.join(u'\n');
}

} // namespace SettingsRows
