/*
 * Implements the reading, writing and transaction handling shared by drivers over one named Qt SQL
 * connection. A select turns named parameters into positional ones, binds the caller's texts,
 * describes each column through the virtual describe() and converts values with fromVariant(). A
 * post builds an INSERT or UPDATE with rowStatement() and runs it in its own transaction unless
 * beginTransaction() opened a shared one, then checks that an update hit exactly one row. Commit
 * failures are split by the subclass's error-code hooks, and a failed select or post closes the
 * connection when a ping no longer answers.
 */
#include "platform/db/QtSqlDriver.h"

#include "core/Error.h"
#include "platform/db/CommitErrors.h"
#include "platform/db/CommitGate.h"
#include "platform/db/DbMessages.h"
#include "platform/db/NamedParams.h"
#include "platform/db/ValueConvert.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <utility>

namespace db {

namespace {

// Qt keeps its connections in a process-wide registry by name: every driver
// object gets its own.
QString newConnectionName(const QString& qtDriver)
{
    // The counter is atomic, so drivers created on different threads still get distinct names such
    // as "pdv-QMYSQL-1" and "pdv-QMYSQL-2".
    static std::atomic<int> counter{0};
    return QStringLiteral("pdv-%1-%2").arg(qtDriver).arg(++counter);
}

QString bareName(QString name)
{
    // Lets a caller give a parameter as ":cod" or "cod"; both match the name cod that toPositional
    // extracted.
    if (name.startsWith(u':'))
        name.remove(0, 1);
    return name;
}

// A parameter the caller did not give is bound as NULL, as an unassigned one.
QVariant textParam(const QList<QPair<QString, QString>>& params, const QString& name)
{
    // Names compare without regard to case, and the first pair with a matching name wins.
    for (const auto& [given, value] : params) {
        if (bareName(given).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // A null QVariant of type QString, not an invalid one, so the bound NULL still carries a type.
    return QVariant(QMetaType::fromType<QString>());
}

// The exact text of a DECIMAL/NUMERIC as a client writes it ("12.3400",
// ".5", "-.25", "+7") in the form db::Decimal promises: optional '-', at least
// one integer digit, and the column's scale in digits after the point.
QString normalizedDecimal(QString text, int scale)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    // A comma is accepted as the decimal separator.
    text.replace(u',', u'.');
    const qsizetype point = text.indexOf(u'.');
    QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Leading zeros are stripped but one digit is kept: "007" becomes "7" and "0" stays "0".
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // The fraction is only padded: "12.3" at scale 4 becomes "12.3000", while a fraction longer
    // than the scale is kept whole.
    if (fraction.size() < scale)
        fraction.append(QString(scale - fraction.size(), u'0'));
    QString result = integer;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    // A negative zero loses its sign: "-0.00" comes back as "0.00", while "-.5" at scale 2 becomes
    // "-0.50".
    const bool zero =
        std::all_of(result.cbegin(), result.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    return negative && !zero ? u'-' + result : result;
}

bool comparable(ColumnKind kind)
{
    // Long texts and blobs cannot be compared in a WHERE on every server; a
    // float read back as text, or a time of day with fractions sent back at
    // another precision (SQL Server's datetime against a datetime2 parameter),
    // may not compare equal to what is stored.
    return kind != ColumnKind::TextBlob && kind != ColumnKind::Binary && kind != ColumnKind::Float &&
           kind != ColumnKind::Time && kind != ColumnKind::Timestamp && kind != ColumnKind::Other;
}

// The storage width in bytes that the access layer checks integers against;
// an unsigned column gets the next signed width, which holds all its values.
int integerWidth(QMetaType type)
{
    // For example UChar (0 to 255) needs the 2-byte signed width, and UInt, Long and every 64-bit
    // type fall to 8.
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
        return 1;
    case QMetaType::UChar:
    case QMetaType::Short:
        return 2;
    case QMetaType::UShort:
    case QMetaType::Int:
        return 4;
    default:
        return 8;
    }
}

// The name written into SQL: origin when describe() filled it, otherwise the column's name in the
// result.
QString columnName(const ColumnInfo& column)
{
    return column.origin.isEmpty() ? column.name : column.origin;
}

} // namespace

namespace {

const QRegularExpression& fromClause()
{
    // Matches "from" and a name of one or more dot-separated parts, each bracketed, double-quoted,
    // backquoted or a bare word that may hold '$' and '#'; capture 1 is the whole name, for
    // example dbo.[Par Ams]. It is compiled once as a function-local static.
    static const QRegularExpression from(
        QStringLiteral(
            R"re(\bfrom\s+((?:\[[^\]]+\]|"[^"]+"|`[^`]+`|[\w$#]+)(?:\.(?:\[[^\]]+\]|"[^"]+"|`[^`]+`|[\w$#]+))*))re"),
        QRegularExpression::CaseInsensitiveOption);
    return from;
}

} // namespace

QString singleTableOf(const QString& sql)
{
    static const QRegularExpression severalTables(QStringLiteral(R"re(\bjoin\b|\bfrom\b|,)re"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(
        QStringLiteral(R"re(\b(with|where|order|group|having|union|for)\b)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first "from" is examined. The text after its table name, cut at the first clause
    // word such as where or order, must hold no join, second from or comma: "select * from a where
    // x in (select y from b)" gives "a", since the subquery lies after where, while "select * from
    // a, b" gives empty.
    const QRegularExpressionMatch match = fromClause().match(sql);
    if (!match.hasMatch())
        return {};
    QString rest = sql.mid(match.capturedEnd());
    const QRegularExpressionMatch end = tail.match(rest);
    if (end.hasMatch())
        rest.truncate(end.capturedStart());
    if (severalTables.match(rest).hasMatch())
        return {};
    return match.captured(1);
}

QString withTableHint(const QString& sql, const QString& hint)
{
    // The single-table check comes first; the same fromClause match then gives the insertion
    // point, so "select * from t where k = 1" with the hint "with (updlock)" becomes "select *
    // from t with (updlock) where k = 1".
    if (singleTableOf(sql).isEmpty())
        throw pdv::Error(
            QStringLiteral("A consulta não lê uma só tabela e não pode travar a linha: %1").arg(sql));
    const QRegularExpressionMatch match = fromClause().match(sql);
    return sql.left(match.capturedEnd()) + u' ' + hint + sql.mid(match.capturedEnd());
}

// Only the connection name is reserved here; the Qt connection itself is created by
// openDatabase().
QtSqlDriver::QtSqlDriver(QString qtDriver)
    : m_qtDriver(std::move(qtDriver)), m_connectionName(newConnectionName(m_qtDriver))
{}

QtSqlDriver::~QtSqlDriver()
{
    // Removes the named connection from Qt's registry so the name does not outlive the driver.
    close();
}

QString QtSqlDriver::clientText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    // Prefers the database's own message and falls back to Qt's when the database gave none.
    return database.isEmpty() ? error.text().trimmed() : database;
}

void QtSqlDriver::openDatabase(const std::function<void(QSqlDatabase&)>& configure)
{
    // Closing first lets a driver be opened again: the old connection is removed before
    // addDatabase reuses the same name.
    close();
    m_db = QSqlDatabase::addDatabase(m_qtDriver, m_connectionName);
    // HighPrecision makes the client hand exact numerics over as strings instead of doubles, which
    // fromVariant reshapes through normalizedDecimal.
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    configure(m_db);
    if (!m_db.open()) {
        // The text is taken before close(), which discards m_db and with it the last error.
        const QString text = clientText(m_db.lastError());
        close();
        throw pdv::Error(text);
    }
}

void QtSqlDriver::close()
{
    // The cached keys and any shared transaction belong to the connection, so both are forgotten
    // even when there is nothing to close.
    m_keys.clear();
    m_shared = false; // closing the connection rolls its transaction back
    if (!m_db.isValid() && !QSqlDatabase::contains(m_connectionName))
        return;
    // m_db is reset before removeDatabase so that no handle still refers to the connection being
    // removed.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool QtSqlDriver::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void QtSqlDriver::execute(const QString& sql)
{
    // Runs on this driver's connection; the statement is counted even when it fails.
    QSqlQuery query(m_db);
    ++m_statements;
    if (!query.exec(sql))
        throw pdv::Error(clientText(query.lastError()));
}

ColumnInfo QtSqlDriver::describeByQtType(const QSqlField& field)
{
    // Fills name, table and nullability from Qt's field, then picks the kind from the QMetaType
    // the client reports; an unlisted type becomes Other, which rowStatement never uses to find a
    // row.
    ColumnInfo column;
    column.name = field.name();
    column.relation = field.tableName();
    column.origin = field.name();
    column.nullable = field.requiredStatus() != QSqlField::Required;
    switch (field.metaType().id()) {
    case QMetaType::Bool:
        column.kind = ColumnKind::Boolean;
        break;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        column.kind = ColumnKind::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        column.kind = ColumnKind::Float;
        break;
    case QMetaType::QString:
        column.kind = ColumnKind::Text;
        break;
    case QMetaType::QByteArray:
        column.kind = ColumnKind::Binary;
        break;
    case QMetaType::QDate:
        column.kind = ColumnKind::Date;
        break;
    case QMetaType::QTime:
        column.kind = ColumnKind::Time;
        break;
    case QMetaType::QDateTime:
        column.kind = ColumnKind::Timestamp;
        break;
    default:
        column.kind = ColumnKind::Other;
        break;
    }
    // An integer's length is its byte width from integerWidth, a text's is the client's length
    // with a negative value clamped to 0; other kinds keep the default.
    if (column.kind == ColumnKind::Integer)
        column.length = integerWidth(field.metaType());
    else if (column.kind == ColumnKind::Text)
        column.length = qMax(0, field.length());
    return column;
}

QString QtSqlDriver::insertDefaultsSql(const QString& quotedTable) const
{
    // The standard form; MysqlDriver overrides it with "INSERT INTO t () VALUES ()".
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
}

Value QtSqlDriver::fromVariant(const QVariant& value, const ColumnInfo& column)
{
    // Each kind converts the client's value its own way: a numeric "12.3" at scale 2 becomes
    // Decimal "12.30", and a float is parsed from its text so a value delivered as a string is
    // still read.
    switch (column.kind) {
    case ColumnKind::Integer:
        return qint64(value.toLongLong());
    case ColumnKind::Numeric:
        return Decimal{normalizedDecimal(value.toString(), column.scale)};
    case ColumnKind::Float:
        return value.toString().toDouble();
    case ColumnKind::Boolean:
        return value.toBool();
    case ColumnKind::Binary:
        return value.toByteArray();
    case ColumnKind::Date:
        return value.toDate();
    case ColumnKind::Time:
        // A time the client delivers as a string is parsed as ISO text; otherwise QVariant
        // converts it.
        return value.metaType().id() == QMetaType::QString ? QTime::fromString(value.toString(), Qt::ISODate)
                                                           : value.toTime();
    case ColumnKind::Timestamp:
        return value.toDateTime();
    case ColumnKind::Text:
        // Only fixed-length text loses its padding; varying text, TextBlob and Other fall through
        // to plain toString().
        if (column.fixed)
            return convert::withoutPadding(value.toString());
        break;
    case ColumnKind::TextBlob:
    case ColumnKind::Other:
        break;
    }
    return value.toString();
}

QVariant QtSqlDriver::toVariant(const Value& value, const ColumnInfo& column) const
{
    // A NULL value is bound as a null QVariant typed after the column's kind; Numeric, Text,
    // TextBlob and Other share the QString type.
    if (isNull(value)) {
        // A NULL carries the column's type, so the server needs no conversion
        // that it may refuse (text into binary).
        switch (column.kind) {
        case ColumnKind::Integer:
            return QVariant(QMetaType::fromType<qlonglong>());
        case ColumnKind::Float:
            return QVariant(QMetaType::fromType<double>());
        case ColumnKind::Boolean:
            return QVariant(QMetaType::fromType<bool>());
        case ColumnKind::Binary:
            return QVariant(QMetaType::fromType<QByteArray>());
        case ColumnKind::Date:
            return QVariant(QMetaType::fromType<QDate>());
        case ColumnKind::Time:
            return QVariant(QMetaType::fromType<QTime>());
        case ColumnKind::Timestamp:
            return QVariant(QMetaType::fromType<QDateTime>());
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }
    // A non-null value is mapped by the type it holds: qint64 becomes qlonglong, a Decimal is
    // bound by its text so no digit goes through a double, and every other alternative goes
    // through QVariant::fromValue.
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, qint64>)
                return QVariant(qlonglong(v));
            else if constexpr (std::is_same_v<T, Decimal>)
                return QVariant(v.text);
            else
                return QVariant::fromValue(v);
        },
        value);
}

ResultSet QtSqlDriver::select(const QString& sql, const QList<QPair<QString, QString>>& textParams)
{
    try {
        return selectRows(sql, textParams);
    } catch (const pdv::Error&) {
        dropIfLinkLost();
        throw;
    }
}

void QtSqlDriver::post(const RowWrite& write)
{
    try {
        postRow(write);
    } catch (const pdv::Error&) {
        dropIfLinkLost();
        throw;
    }
}

void QtSqlDriver::beginTransaction()
{
    // One shared transaction at a time: a second begin is refused rather than nested.
    if (m_shared)
        throw pdv::Error(QStringLiteral("Uma transação já está aberta nesta conexão"));
    ++m_statements;
    if (!m_db.transaction())
        throw pdv::Error(clientText(m_db.lastError()));
    // Set only after the server accepted the begin, so a failed begin leaves the driver outside
    // any transaction.
    m_shared = true;
}

void QtSqlDriver::commitTransaction()
{
    if (!m_shared)
        throw pdv::Error(QStringLiteral("Nenhuma transação aberta para confirmar"));
    ++m_statements;
    // Only a commit that carries a write counts as one for a process that must
    // say, when it ends on a signal, whether it wrote; a commit the server
    // refused (commit() returning false) is not one.
    const bool wrote = std::exchange(m_sharedWrote, false);
    // Only a transaction that posted a row passes through commitgate::pass; a read-only one
    // commits directly.
    const bool committed = wrote ? commitgate::pass([&] { return m_db.commit(); }) : m_db.commit();
    if (committed) {
        m_shared = false;
        return;
    }
    // Captured here, ahead of the rollback and the ping in dropIfLinkLost, which are further
    // requests on the same connection.
    const QSqlError error = m_db.lastError();
    const QString text = failureText(error);
    // Rolled back before the error is read, so that no row stays locked
    // behind an error box.
    rollbackTransaction();
    dropIfLinkLost();
    // A read-only transaction's failure is a plain error; a writing one becomes CommitUnknown when
    // the subclass says the request may have reached the server (for MySQL, error 2013) and
    // CommitRefused otherwise.
    if (!wrote)
        throw pdv::Error(text);
    if (isCommitOutcomeUnknown(error))
        throw CommitUnknown(messages::commitUnknown(text));
    throw CommitRefused(messages::commitRefused(text));
}

void QtSqlDriver::rollbackTransaction() noexcept
{
    // Does nothing outside a shared transaction and ignores the rollback's result, so cleanup code
    // can call it freely.
    if (!m_shared)
        return;
    // Both flags are cleared before the request, so even a failed rollback leaves the driver
    // outside the transaction.
    m_shared = false;
    m_sharedWrote = false;
    ++m_statements;
    m_db.rollback();
}

void QtSqlDriver::dropIfLinkLost()
{
    // A closed driver has nothing to test. The ping is not counted in m_statements; when it fails
    // the connection is closed and the next use must open it again.
    if (!isOpen())
        return;
    QSqlQuery ping(m_db);
    if (!ping.exec(QStringLiteral("SELECT 1")))
        close();
}

ResultSet QtSqlDriver::selectRows(const QString& sql, const QList<QPair<QString, QString>>& textParams)
{
    // Each named parameter becomes a '?' whose name is kept in order, so binding below follows the
    // statement's own order.
    const PositionalSql positional = toPositional(sql);
    QSqlQuery query(m_db);
    // Rows are read once, in order, and numerics arrive as exact text as on the connection.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(positional.sql))
        throw pdv::Error(clientText(query.lastError()));
    // One value per '?': a name used twice is bound twice, and a name the caller did not give
    // binds NULL.
    for (const QString& name : positional.names)
        query.addBindValue(textParam(textParams, name));
    ++m_statements;
    if (!query.exec())
        throw pdv::Error(clientText(query.lastError()));

    ResultSet result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.push_back(describe(record.field(i)));
    // When the client names the table of no column, every column gets the one table parsed from
    // the statement, or empty for several; a client naming even one column's table leaves all
    // columns as reported.
    const bool clientNamesTables =
        std::any_of(result.columns.cbegin(), result.columns.cend(),
                    [](const ColumnInfo& column) { return !column.relation.isEmpty(); });
    if (!clientNamesTables) {
        const QString table = singleTableOf(positional.sql);
        for (ColumnInfo& column : result.columns)
            column.relation = table;
    }
    while (query.next()) {
        std::vector<Value> row;
        row.reserve(result.columns.size());
        for (int i = 0; i < record.count(); ++i)
            row.push_back(query.isNull(i) ? Value{} : fromVariant(query.value(i), result.columns[size_t(i)]));
        result.rows.push_back(std::move(row));
    }
    // An error while fetching ends the loop the same way as the last row, so it is checked after
    // the loop.
    if (query.lastError().isValid())
        throw pdv::Error(clientText(query.lastError()));
    return result;
}

QStringList QtSqlDriver::primaryKey(const QString& table)
{
    // Keys are cached per table name until close(); an empty list for a table without a key is
    // cached too, so the server is asked once.
    const auto cached = m_keys.constFind(table);
    if (cached != m_keys.constEnd())
        return *cached;
    ++m_statements;
    // Counted as a statement because primaryIndex asks the server.
    const QSqlIndex index = m_db.primaryIndex(table);
    QStringList names;
    for (int i = 0; i < index.count(); ++i)
        names.append(index.fieldName(i));
    m_keys.insert(table, names);
    return names;
}

RowStatement rowStatement(const RowWrite& write, const QString& table, const QStringList& key,
                          const QuoteName& quote, const QString& insertDefaultsSql)
{
    // Quotes the base name of the column at that index of the result.
    auto quoted = [&](int index) { return quote(columnName(write.columns[size_t(index)]), false); };
    RowStatement statement;
    if (write.insert) {
        // An insert with no changed column inserts defaults only, with no binds.
        if (write.changes.empty()) {
            statement.sql = insertDefaultsSql;
            return statement;
        }
        QStringList names, marks;
        // Binds are pushed in the order of the '?' marks: the changed values first, then, for an
        // update, the originals compared in WHERE.
        for (const auto& [index, value] : write.changes) {
            names.append(quoted(index));
            marks.append(QStringLiteral("?"));
            statement.binds.emplace_back(value, index);
        }
        statement.sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quote(table, true), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        return statement;
    }

    QStringList sets;
    for (const auto& [index, value] : write.changes) {
        sets.append(quoted(index) + QStringLiteral(" = ?"));
        statement.binds.emplace_back(value, index);
    }
    // The row read is found by the table's key; without one, by every
    // column that compares exactly.
    std::vector<int> where;
    // Each key column must be found among the result's columns by name without regard to case;
    // when one is missing the partial key is dropped and every comparable column is used instead,
    // so key (a, b) with only a in the result falls back to all comparable columns.
    for (const QString& name : key) {
        int found = -1;
        for (size_t i = 0; i < write.columns.size() && found < 0; ++i) {
            if (columnName(write.columns[i]).compare(name, Qt::CaseInsensitive) == 0)
                found = int(i);
        }
        if (found < 0) {
            where.clear();
            break;
        }
        where.push_back(found);
    }
    if (where.empty()) {
        for (size_t i = 0; i < write.columns.size(); ++i) {
            if (comparable(write.columns[i].kind))
                where.push_back(int(i));
        }
    }
    // Without a condition the UPDATE would reach every row of the table.
    if (where.empty())
        throw pdv::Error(messages::rowNotIdentifiable(table));
    QStringList conditions;
    for (int index : where) {
        const Value& original = write.original.at(size_t(index));
        // A NULL original is compared with IS NULL and binds nothing, because "= NULL" matches no
        // row: id 5 and nome NULL give "id = ? AND nome IS NULL" with one bind for the WHERE.
        if (isNull(original)) {
            conditions.append(quoted(index) + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(quoted(index) + QStringLiteral(" = ?"));
            statement.binds.emplace_back(original, index);
        }
    }
    statement.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(quote(table, true), sets.join(QStringLiteral(", ")),
                             conditions.join(QStringLiteral(" AND ")));
    return statement;
}

QString QtSqlDriver::failureText(const QSqlError& error) const
{
    // Only a lock conflict, as the subclass recognizes it, gets the program's own lead text.
    const QString text = clientText(error);
    return isLockConflict(error) ? messages::lockConflict(text) : text;
}

void QtSqlDriver::postRow(const RowWrite& write)
{
    // An update with no change sends nothing, while an insert goes on even with no change.
    if (!write.insert && write.changes.empty())
        return; // nothing changed: nothing to send

    // The target is write.table when set, otherwise the first non-empty relation among the
    // columns.
    QString table = write.table;
    for (const ColumnInfo& column : write.columns) {
        if (!table.isEmpty())
            break;
        table = column.relation;
    }
    if (table.isEmpty())
        throw pdv::Error(QStringLiteral("Não foi possível saber em que tabela gravar a linha."));

    // Everything that can refuse the write does so before a transaction starts.
    QSqlDriver* driver = m_db.driver();
    // Identifiers are quoted by the Qt driver's escapeIdentifier, and the key is looked up only
    // for an update.
    const QuoteName quote = [driver](const QString& name, bool isTable) {
        return driver->escapeIdentifier(name, isTable ? QSqlDriver::TableName : QSqlDriver::FieldName);
    };
    const RowStatement statement =
        rowStatement(write, table, write.insert ? QStringList() : primaryKey(table), quote,
                     insertDefaultsSql(quote(table, true)));

    // A transaction of its own only when no shared one is open and the driver supports
    // transactions; inside a shared one the write waits for commitTransaction(), and without
    // support the statement runs through commitgate::pass.
    const bool transactions = !m_shared && driver && driver->hasFeature(QSqlDriver::Transactions);
    if (transactions) {
        ++m_statements;
        if (!m_db.transaction())
            throw pdv::Error(clientText(m_db.lastError()));
    }
    try {
        if (transactions || m_shared)
            writeRow(write, table, statement);
        else // the statement itself commits
            commitgate::pass([&] {
                writeRow(write, table, statement);
                return true;
            });
        // Marks the shared transaction as written only after writeRow succeeded; outside one the
        // flag is left as it was.
        m_sharedWrote = m_sharedWrote || m_shared;
    } catch (...) {
        // Only a transaction opened here is rolled back; a shared one stays open for its owner.
        if (transactions) {
            ++m_statements;
            m_db.rollback();
        }
        throw;
    }
    if (transactions) {
        ++m_statements;
        // Fails the same way as commitTransaction for a written transaction: CommitUnknown when
        // the outcome may be unknown, otherwise CommitRefused, after a rollback.
        if (!commitgate::pass([&] { return m_db.commit(); })) {
            const QSqlError error = m_db.lastError();
            const QString text = failureText(error);
            ++m_statements;
            m_db.rollback();
            if (isCommitOutcomeUnknown(error))
                throw CommitUnknown(messages::commitUnknown(text));
            throw CommitRefused(messages::commitRefused(text));
        }
    }
}

void QtSqlDriver::writeRow(const RowWrite& write, const QString& table, const RowStatement& statement)
{
    QSqlQuery query(m_db);
    if (!query.prepare(statement.sql))
        throw pdv::Error(clientText(query.lastError()));
    // Each value is converted against the column it belongs to, so a NULL gets that column's type.
    for (const auto& [value, index] : statement.binds)
        query.addBindValue(toVariant(value, write.columns[size_t(index)]));
    ++m_statements;
    if (!query.exec())
        throw pdv::Error(failureText(query.lastError()));
    // The affected count guards an update: 0 means the read row was changed or deleted, 2 or more
    // means the WHERE matched duplicates; a count of -1, which Qt gives when it cannot tell,
    // passes both checks. With MySQL's CLIENT_FOUND_ROWS an unchanged matched row counts as 1.
    if (!write.insert) {
        const int affected = query.numRowsAffected();
        if (affected == 0)
            throw pdv::Error(QStringLiteral("A linha lida de %1 não foi encontrada para ser gravada: "
                                            "outro usuário a alterou ou apagou.")
                                 .arg(table));
        if (affected > 1)
            throw pdv::Error(
                QStringLiteral("A gravação alteraria %1 linhas de %2 em vez de uma; nada foi gravado.")
                    .arg(affected)
                    .arg(table));
    }
}

} // namespace db
