// The Qt Sql layer under the "MYSQL" and "MSSQL" clients, against the real
// MariaDB on loopback: what a select gives (exact decimals, accents, long
// texts, NULLs), named parameters, and how a row is written back.
#include "core/Error.h"
#include "platform/db/CommitErrors.h"
#include "platform/db/CommitGate.h"
#include "platform/db/Connection.h"
#include "platform/db/MysqlDriver.h"
#include "platform/db/Query.h"
#include "platform/db/ValueConvert.h"
#include "support/DbErrors.h"
#include "support/MariaDbTestDb.h"

#include <QSqlQuery>
#include <QtTest>

// Checks the MySQL driver end to end against a live MariaDB server. Each slot opens its own driver
// with openDriver and reads through select. It writes rows back by building a RowWrite from a read
// ResultSet with updateOf and columnIndex, then checks the table through the MariaDbTestDb
// helper's separate admin connection. init recreates the main table before every slot, with row 1
// fully filled and row 2 holding only its key, so each slot may change or delete rows freely.
// Slots that open extra QSqlDatabase connections to hold locks or kill sessions must close and
// remove them by name before returning.
Q_DECLARE_METATYPE(db::Value)

namespace {

// Renders a value as its variant alternative plus its text, so a comparison fails when the right
// digits arrive as the wrong kind; for example a decimal read as 1.2345 gives "decimal 1.2345",
// while the same number read as a double gives "double 1.2345" and does not match.
QString describe(const db::Value& value)
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("NULL");
            else if constexpr (std::is_same_v<T, qint64>)
                return QStringLiteral("int %1").arg(v);
            else if constexpr (std::is_same_v<T, db::Decimal>)
                return QStringLiteral("decimal %1").arg(v.text);
            else if constexpr (std::is_same_v<T, double>)
                return QStringLiteral("double %1").arg(v);
            else if constexpr (std::is_same_v<T, QString>)
                return QStringLiteral("text '%1'").arg(v);
            else
                return QStringLiteral("other %1").arg(QVariant::fromValue(v).toString());
        },
        value);
}

// Mixes two-byte accented letters with a three-byte dash, so a connection that is not UTF-8 end to
// end garbles it on the way in or out.
const QString Accented = QStringLiteral("Pão de Açúcar — ção");
// The CR/LF pairs must come back unchanged, and the 300 filler characters make it far longer than
// NOME's 40, so it only fits OBS, the text column.
const QString LongText =
    QStringLiteral("Linha 1: açaí, feijão\r\nLinha 2: ÀÉÎÕÜ ç ñ\r\n") + QString(300, u'x');

} // namespace

class TestMysqlDriver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readsColumnsAndValues();
    void exactDecimals_data();
    void exactDecimals();
    void namedParameters();
    void textTravelsAsUtf8mb4();
    void updatesTheRowByItsKey();
    void unchangedValueStillFindsTheRow();
    void insertsARow();
    void failedWriteRaisesServerTextAndKeepsNothing();
    void lostRowIsReported();
    void rowThatNothingIdentifiesIsNotWritten();
    void lockedRowSaysAnotherProgramHoldsIt();
    void rowReadWithLockIsHeldUntilCommit();
    void refusedCommitCountsAsNoWrite_data();
    void refusedCommitCountsAsNoWrite();
    void openFailures_data();
    void openFailures();
    void factoryGivesMysqlDriver();

private:
    // Each call gives a fresh connection, so session settings and open transactions from one slot
    // never reach the next.
    std::unique_ptr<db::MysqlDriver> openDriver();
    db::RowWrite updateOf(const db::ResultSet& read, int row) const;
    int columnIndex(const db::ResultSet& read, const QString& name) const;

    // Both names come from uniqueTable once per run, and both tables are dropped in init and again
    // in cleanupTestCase.
    QString m_table;
    QString m_noKey;
};

std::unique_ptr<db::MysqlDriver> TestMysqlDriver::openDriver()
{
    auto driver = std::make_unique<db::MysqlDriver>();
    driver->open(MariaDbTestDb::params());
    return driver;
}

// Compares names without case and returns -1 when no column matches.
int TestMysqlDriver::columnIndex(const db::ResultSet& read, const QString& name) const
{
    for (size_t i = 0; i < read.columns.size(); ++i) {
        if (read.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The target table comes from the first column's relation, so the select must read a single table.
// original holds the row as read, so the driver can find it again, and changes is left empty for
// the caller; at() throws when row is past the end.
db::RowWrite TestMysqlDriver::updateOf(const db::ResultSet& read, int row) const
{
    db::RowWrite write;
    write.table = read.columns.front().relation;
    write.columns = read.columns;
    write.original = read.rows.at(size_t(row));
    return write;
}

// Touching admin() here makes an unreachable server stop the whole run with its own message,
// instead of every slot failing on its own.
void TestMysqlDriver::initTestCase()
{
    m_table = MariaDbTestDb::uniqueTable(QStringLiteral("b_driver"));
    m_noKey = MariaDbTestDb::uniqueTable(QStringLiteral("b_nokey"));
    try {
        MariaDbTestDb::admin();
    } catch (const pdv::Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestMysqlDriver::cleanupTestCase()
{
    MariaDbTestDb::exec(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(m_table, m_noKey));
}

// Runs before every slot. It drops both names, so m_noKey, created only by
// rowThatNothingIdentifiesIsNotWritten, never lingers, and the main table starts again from its
// two known rows.
void TestMysqlDriver::init()
{
    MariaDbTestDb::exec(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(m_table, m_noKey));
    MariaDbTestDb::exec(
        QStringLiteral("CREATE TABLE %1 (ID int PRIMARY KEY, VALOR decimal(18,4), NOME varchar(40), "
                       "OBS text, QTD smallint, FATOR double) CHARACTER SET utf8mb4")
            .arg(m_table));
    QSqlQuery insert(MariaDbTestDb::admin());
    insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?)").arg(m_table));
    insert.addBindValue(1);
    // Bound as text, so the 18-digit value reaches the server without passing through a double,
    // which would round it.
    insert.addBindValue(QStringLiteral("-12345678901234.5678"));
    insert.addBindValue(Accented);
    insert.addBindValue(LongText);
    insert.addBindValue(7);
    insert.addBindValue(1.5);
    QVERIFY(insert.exec());
    // Row 2 leaves every column but ID NULL; readsColumnsAndValues and updatesTheRowByItsKey rely
    // on that.
    MariaDbTestDb::exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (2)").arg(m_table));
}

void TestMysqlDriver::readsColumnsAndValues()
{
    auto driver = openDriver();
    // The select must cost exactly one statement, so the column metadata has to come from the same
    // result as the rows.
    const quint64 before = driver->statementCount();
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(m_table), {});
    QCOMPARE(driver->statementCount(), before + 1);

    QCOMPARE(read.columns.size(), size_t(6));
    const db::ColumnInfo& id = read.columns[0];
    QCOMPARE(id.name, QStringLiteral("ID"));
    QCOMPARE(id.relation, m_table);
    QCOMPARE(id.kind, db::ColumnKind::Integer);
    // For integers the length is the storage size: 4 for int here and 2 for smallint below.
    QCOMPARE(id.length, 4);
    QVERIFY(!id.nullable);
    QCOMPARE(read.columns[1].kind, db::ColumnKind::Numeric);
    QCOMPARE(read.columns[1].scale, 4);
    QCOMPARE(read.columns[2].kind, db::ColumnKind::Text);
    QCOMPARE(read.columns[2].length, 40);
    QCOMPARE(read.columns[3].kind, db::ColumnKind::TextBlob);
    QVERIFY(read.columns[3].blob);
    QCOMPARE(read.columns[4].kind, db::ColumnKind::Integer);
    QCOMPARE(read.columns[4].length, 2);
    QCOMPARE(read.columns[5].kind, db::ColumnKind::Float);

    QCOMPARE(read.rows.size(), size_t(2));
    const std::vector<db::Value>& full = read.rows[0];
    QCOMPARE(describe(full[0]), QStringLiteral("int 1"));
    QCOMPARE(describe(full[1]), QStringLiteral("decimal -12345678901234.5678"));
    QCOMPARE(describe(full[2]), QStringLiteral("text '%1'").arg(Accented));
    QCOMPARE(describe(full[3]), QStringLiteral("text '%1'").arg(LongText));
    QCOMPARE(describe(full[4]), QStringLiteral("int 7"));
    QCOMPARE(describe(full[5]), QStringLiteral("double 1.5"));
    // Starting at 1 skips the key, and every other column of row 2 must read as NULL, not as empty
    // text or zero; the column name labels a failure.
    for (size_t i = 1; i < read.columns.size(); ++i)
        QVERIFY2(db::isNull(read.rows[1][i]), qPrintable(read.columns[i].name));
}

// stored is the SQL literal; read is what decimal(18,4) gives back, padded to four places, so "12"
// reads as "12.0000".
void TestMysqlDriver::exactDecimals_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("half") << "0.5"
                          << "0.5000";
    QTest::newRow("smallest step, negative") << "-0.0001"
                                             << "-0.0001";
    QTest::newRow("whole number") << "12"
                                  << "12.0000";
    // Eighteen significant digits, more than a double holds exactly.
    QTest::newRow("largest, beyond a double's digits") << "99999999999999.9999"
                                                       << "99999999999999.9999";
    QTest::newRow("a double would round this") << "1234567890123.0001"
                                               << "1234567890123.0001";
}

void TestMysqlDriver::exactDecimals()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    // Spliced in as a literal so the server parses the number itself, with no client-side double
    // in between.
    MariaDbTestDb::exec(QStringLiteral("UPDATE %1 SET VALOR = %2 WHERE ID = 1").arg(m_table, stored));
    auto driver = openDriver();
    const db::ResultSet result =
        driver->select(QStringLiteral("SELECT VALOR FROM %1 WHERE ID = 1").arg(m_table), {});
    QCOMPARE(describe(result.rows.at(0).at(0)), QStringLiteral("decimal ") + read);
}

// Names are matched without regard to case and bound as text; a colon inside a
// literal is not a parameter; a parameter not given is NULL.
void TestMysqlDriver::namedParameters()
{
    auto driver = openDriver();
    const QString sql =
        QStringLiteral("SELECT ID, 'a:b' AS LITERAL FROM %1 WHERE ID = :Cod AND NOME = :nome").arg(m_table);
    // Both names differ in case from the SQL (":Cod" given as "COD", ":nome" as "NOME"), and the
    // id bound as the text "1" still matches the int column.
    db::ResultSet found = driver->select(
        sql, {{QStringLiteral("COD"), QStringLiteral("1")}, {QStringLiteral("NOME"), Accented}});
    QCOMPARE(found.rows.size(), size_t(1));
    QCOMPARE(describe(found.rows[0][1]), QStringLiteral("text 'a:b'"));

    // With nome left out, NOME = NULL is never true in SQL, so no row comes back even though row 1
    // has ID 1.
    db::ResultSet missing = driver->select(sql, {{QStringLiteral("cod"), QStringLiteral("1")}});
    QCOMPARE(missing.rows.size(), size_t(0));
}

// The connection speaks utf8mb4: what is stored are the UTF-8 bytes of the
// text, four-byte characters included.
void TestMysqlDriver::textTravelsAsUtf8mb4()
{
    auto driver = openDriver();
    const db::ResultSet charset =
        driver->select(QStringLiteral("SELECT @@character_set_client, @@character_set_results"), {});
    QCOMPARE(describe(charset.rows[0][0]), QStringLiteral("text 'utf8mb4'"));
    QCOMPARE(describe(charset.rows[0][1]), QStringLiteral("text 'utf8mb4'"));

    // The emoji takes four bytes in UTF-8, which utf8mb4 stores and three-byte utf8 cannot.
    const QString text = QStringLiteral("ção 😀");
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table), {});
    db::RowWrite write = updateOf(read, 0);
    write.changes = {{columnIndex(read, "NOME"), text}};
    driver->post(write);
    // Comparing HEX on the server checks the stored bytes themselves, so a double encoding that
    // reads back fine through the same wrong path still fails.
    QCOMPARE(MariaDbTestDb::scalar(QStringLiteral("SELECT HEX(NOME) FROM %1 WHERE ID = 1").arg(m_table))
                 .toString(),
             QString::fromLatin1(text.toUtf8().toHex().toUpper()));
}

void TestMysqlDriver::updatesTheRowByItsKey()
{
    auto driver = openDriver();
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(m_table), {});
    db::RowWrite write = updateOf(read, 0);
    // Three kinds of change in one write: an exact decimal, a text, and an empty Value that sets
    // QTD to NULL.
    write.changes = {{columnIndex(read, "VALOR"), db::Decimal{QStringLiteral("1.2345")}},
                     {columnIndex(read, "NOME"), QStringLiteral("Açaí")},
                     {columnIndex(read, "QTD"), db::Value{}}};
    driver->post(write);

    const db::ResultSet after =
        driver->select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(m_table), {});
    QCOMPARE(describe(after.rows[0][1]), QStringLiteral("decimal 1.2345"));
    QCOMPARE(describe(after.rows[0][2]), QStringLiteral("text 'Açaí'"));
    QCOMPARE(describe(after.rows[0][3]), QStringLiteral("text '%1'").arg(LongText)); // not written, kept
    QCOMPARE(describe(after.rows[0][4]), QStringLiteral("NULL"));
    // FATOR is not in changes, so it keeps 1.5.
    QCOMPARE(describe(after.rows[0][5]), QStringLiteral("double 1.5"));
    QCOMPARE(describe(after.rows[1][2]), QStringLiteral("NULL")); // the other row untouched
}

// Saving writes every column, most of them unchanged: the server must count
// the row as found even when nothing in it changes.
void TestMysqlDriver::unchangedValueStillFindsTheRow()
{
    auto driver = openDriver();
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table), {});
    db::RowWrite write = updateOf(read, 0);
    // NOME gets the value it already holds, so the UPDATE alters nothing in the row.
    write.changes = {{columnIndex(read, "NOME"), Accented}};
    driver->post(write);
    // Passing means post raised nothing and the value stayed as it was.
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
        Accented);
}

void TestMysqlDriver::insertsARow()
{
    auto driver = openDriver();
    // ID 0 matches no row; the select only supplies the column metadata that a RowWrite needs,
    // even for an insert.
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 0").arg(m_table), {});
    QCOMPARE(read.rows.size(), size_t(0));
    db::RowWrite write;
    write.table = read.columns.front().relation;
    write.columns = read.columns;
    write.insert = true;
    // Only three columns are given; the rest take the table's defaults, NULL here.
    write.changes = {{columnIndex(read, "ID"), qint64(10)},
                     {columnIndex(read, "VALOR"), db::Decimal{QStringLiteral("-0.0001")}},
                     {columnIndex(read, "OBS"), LongText}};
    driver->post(write);
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT CAST(VALOR AS CHAR) FROM %1 WHERE ID = 10").arg(m_table))
            .toString(),
        QStringLiteral("-0.0001"));
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT OBS FROM %1 WHERE ID = 10").arg(m_table)).toString(),
        LongText);
}

void TestMysqlDriver::failedWriteRaisesServerTextAndKeepsNothing()
{
    auto driver = openDriver();
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 0").arg(m_table), {});
    db::RowWrite write;
    write.table = m_table;
    write.columns = read.columns;
    write.insert = true;
    // ID 1 already exists, so the insert breaks the primary key, and the server's text must come
    // through unchanged.
    write.changes = {{columnIndex(read, "ID"), qint64(1)},
                     {columnIndex(read, "NOME"), QStringLiteral("duplicada")}};
    QCOMPARE(errorOf([&] { driver->post(write); }), QStringLiteral("Duplicate entry '1' for key 'PRIMARY'"));
    // Still two rows, and row 1 unchanged: the failed insert left nothing behind.
    QCOMPARE(MariaDbTestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table)).toInt(), 2);
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
        Accented);
    // The connection is still usable after the failure.
    QCOMPARE(driver->select(QStringLiteral("SELECT ID FROM %1").arg(m_table), {}).rows.size(), size_t(2));
}

void TestMysqlDriver::lostRowIsReported()
{
    auto driver = openDriver();
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table), {});
    // Deleted through the admin connection after the read, so an update that looks for the row as
    // read finds nothing; the driver must report that rather than pass silently.
    MariaDbTestDb::exec(QStringLiteral("DELETE FROM %1 WHERE ID = 1").arg(m_table));
    db::RowWrite write = updateOf(read, 0);
    write.changes = {{columnIndex(read, "NOME"), QStringLiteral("outro")}};
    QCOMPARE(errorOf([&] { driver->post(write); }),
             QStringLiteral(
                 "A linha lida de %1 não foi encontrada para ser gravada: outro usuário a alterou ou apagou.")
                 .arg(m_table));
}

// A table without a key whose columns cannot be compared exactly (a long
// text, a float): the update could name no row, so none is sent, not even for
// a table of one row, where it would have gone through.
void TestMysqlDriver::rowThatNothingIdentifiesIsNotWritten()
{
    // No key, and both columns are kinds the driver will not compare exactly.
    MariaDbTestDb::exec(
        QStringLiteral("CREATE TABLE %1 (OBS text, FATOR double) ENGINE=InnoDB").arg(m_noKey));
    MariaDbTestDb::exec(QStringLiteral("INSERT INTO %1 VALUES ('antes', 1.5)").arg(m_noKey));
    auto driver = openDriver();
    // Com_update is this session's count of UPDATE statements, so only this driver's statements
    // move it; SHOW returns name and value, so column 1 holds the count.
    const auto updatesSent = [&] {
        const db::ResultSet status =
            driver->select(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_update'"), {});
        return db::convert::toText(status.rows.at(0).at(1)).toInt();
    };
    const db::ResultSet read = driver->select(QStringLiteral("SELECT * FROM %1").arg(m_noKey), {});
    db::RowWrite write = updateOf(read, 0);
    // Column 0 is OBS.
    write.changes = {{0, QStringLiteral("depois")}};
    const int before = updatesSent();
    QCOMPARE(errorOf([&] { driver->post(write); }),
             QStringLiteral("A linha de %1 não pode ser identificada para a gravação: a tabela não tem chave "
                            "primária e nenhuma coluna lida permite uma comparação exata. Nada foi gravado.")
                 .arg(m_noKey));
    // An unchanged counter shows no UPDATE reached the server at all, not merely one that matched
    // nothing.
    QCOMPARE(updatesSent(), before);
    QCOMPARE(MariaDbTestDb::scalar(QStringLiteral("SELECT OBS FROM %1").arg(m_noKey)).toString(),
             QStringLiteral("antes"));

    // The counter does count the driver's updates: one with a key goes through.
    const db::ResultSet keyed =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table), {});
    db::RowWrite found = updateOf(keyed, 0);
    found.changes = {{columnIndex(keyed, "NOME"), QStringLiteral("achada")}};
    driver->post(found);
    // The count rising by one shows real updates are counted, which gives the equality above its
    // meaning.
    QCOMPARE(updatesSent(), before + 1);
}

// Another connection holds the row in its open transaction: the write waits
// (here one second), then says so in Portuguese with the server's text on the
// next line, and keeps nothing. Once the row is free the same write goes through.
// A row read for writing back, in one transaction: another writer waits (here
// it gives up after a second) until the commit, then finds the row written.
void TestMysqlDriver::rowReadWithLockIsHeldUntilCommit()
{
    auto driver = openDriver();
    // A clone under its own connection name is a second, independent server session.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(MariaDbTestDb::admin(), QStringLiteral("till"));
    const auto tillWrites = [&] {
        QSqlQuery update(other);
        return update.exec(QStringLiteral("UPDATE %1 SET QTD = 99 WHERE ID = 1").arg(m_table));
    };
    {
        QVERIFY(other.open());
        // One second instead of the server default, so each blocked update fails quickly.
        QSqlQuery(other).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));

        driver->beginTransaction();
        // The wrapped select locks row 1 inside the open transaction, already at the read.
        const db::ResultSet read = driver->select(
            driver->withRowLock(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table)), {});
        // Blocked before any write, since the lock is taken by the read.
        QVERIFY(!tillWrites());
        db::RowWrite write = updateOf(read, 0);
        write.changes = {{columnIndex(read, "NOME"), QStringLiteral("gravado")}};
        driver->post(write);
        // Still blocked after post, because post does not commit.
        QVERIFY(!tillWrites());
        driver->commitTransaction();
        // Once committed, the lock is gone and the other session's update goes through.
        QVERIFY(tillWrites());
    }
    // The handle must be emptied before removeDatabase, since Qt keeps the connection while any
    // QSqlDatabase copy still refers to it.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("till"));
    // Both writes landed: the driver's NOME and then the other session's QTD.
    QCOMPARE(MariaDbTestDb::scalar(
                 QStringLiteral("SELECT CONCAT(NOME, '/', QTD) FROM %1 WHERE ID = 1").arg(m_table))
                 .toString(),
             QStringLiteral("gravado/99"));
}

// QSqlDatabase::commit() returning false is never counted as a write (a
// process that ends on a signal would otherwise say "gravado"), and the
// transaction is rolled back before the error is raised, freeing the row.
// A commit the server answers with a refusal (here it waits for a global read
// lock another session holds, past the session's lock_wait_timeout) says that
// nothing was written; one whose connection falls (killed from another
// session) cannot say so: its outcome is unknown.
void TestMysqlDriver::refusedCommitCountsAsNoWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    // Expected to end in CommitRefused.
    QTest::newRow("global read lock held by another session") << "read lock" << true;
    // Expected to end in CommitUnknown.
    QTest::newRow("connection killed by another session") << "kill" << false;
}

void TestMysqlDriver::refusedCommitCountsAsNoWrite()
{
    QFETCH(QString, how);
    QFETCH(bool, refused);
    QSqlDatabase other = QSqlDatabase::cloneDatabase(MariaDbTestDb::admin(), QStringLiteral("other"));
    QVERIFY(other.open());
    // A global read lock takes the server's root, through its local socket.
    QSqlDatabase root = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("root"));
    root.setUserName(QStringLiteral("root"));
    root.setConnectOptions(QStringLiteral("UNIX_SOCKET=/run/mysqld/mysqld.sock"));
    QVERIFY2(root.open(), qPrintable(root.lastError().text()));
    // The same one-second limit for the other session, so the update after a refusal fails fast if
    // the row were still locked.
    QSqlQuery(other).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    {
        auto driver = openDriver();
        // Kept so the admin connection can kill exactly this driver's session.
        const QString connection = db::convert::toText(
            driver->select(QStringLiteral("SELECT CONNECTION_ID() AS ID"), {}).rows.at(0).at(0));
        // lock_wait_timeout bounds waits on metadata locks, which is what a commit blocked by
        // FLUSH TABLES WITH READ LOCK waits for, so the commit gives up after about a second.
        driver->select(QStringLiteral("SET SESSION lock_wait_timeout = 1"), {});
        driver->beginTransaction();
        const db::ResultSet read = driver->select(
            driver->withRowLock(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table)), {});
        db::RowWrite write = updateOf(read, 0);
        write.changes = {{columnIndex(read, "NOME"), QStringLiteral("recusado")}};
        // Posted before the lock or the kill, so only the commit meets the obstacle.
        driver->post(write);
        if (how == QLatin1String("kill"))
            MariaDbTestDb::exec(QStringLiteral("KILL CONNECTION %1").arg(connection));
        else
            QVERIFY2(QSqlQuery(root).exec(QStringLiteral("FLUSH TABLES WITH READ LOCK")),
                     qPrintable(root.lastError().text()));

        // commitgate counts commits taken as written; neither case may move it (checked below).
        const quint64 commitsBefore = db::commitgate::commits();
        QString refusal;
        QString unknown;
        // One of refusal or unknown is expected to be filled; both are printed on failure, so a
        // wrong kind shows its text.
        try {
            driver->commitTransaction();
        } catch (const db::CommitRefused& e) {
            refusal = e.message();
        } catch (const db::CommitUnknown& e) {
            unknown = e.message();
        }
        // Released at once, before the checks, so later statements and the table drop are not
        // blocked; in the kill case no lock was taken.
        QSqlQuery(root).exec(QStringLiteral("UNLOCK TABLES"));
        if (refused) {
            QVERIFY2(
                refusal.startsWith(QStringLiteral("O banco de dados recusou a confirmação da gravação: nada "
                                                  "foi gravado, e o registro ficou livre para os outros "
                                                  "programas.\n")),
                qPrintable(refusal + unknown));
            // Free at once, while the driver's connection is still open.
            QSqlQuery till(other);
            // This succeeds within the one-second wait only if the driver's transaction was
            // already rolled back.
            QVERIFY2(till.exec(QStringLiteral("UPDATE %1 SET QTD = 99 WHERE ID = 1").arg(m_table)),
                     qPrintable(till.lastError().text()));
        } else {
            QVERIFY2(
                unknown.startsWith(QStringLiteral("O banco de dados não respondeu à confirmação da gravação: "
                                                  "não se sabe se ela ficou no banco.")),
                qPrintable(refusal + unknown));
        }
        QCOMPARE(db::commitgate::commits(), commitsBefore);
        // Neither the refused nor the killed commit kept "recusado".
        QCOMPARE(
            MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
            Accented);
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    root.close();
    root = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("root"));

    // The next write goes through and counts.
    const quint64 commitsBefore = db::commitgate::commits();
    // A new driver, since the old one's connection may be dead after the kill.
    auto again = openDriver();
    again->beginTransaction();
    const db::ResultSet reread =
        again->select(again->withRowLock(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table)), {});
    db::RowWrite second = updateOf(reread, 0);
    second.changes = {{columnIndex(reread, "NOME"), QStringLiteral("gravado")}};
    again->post(second);
    again->commitTransaction();
    // A commit that succeeds counts exactly once.
    QCOMPARE(db::commitgate::commits(), commitsBefore + 1);
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
        QStringLiteral("gravado"));
}

void TestMysqlDriver::lockedRowSaysAnotherProgramHoldsIt()
{
    auto driver = openDriver();
    // Set on the driver's own session, so its write gives up after a second instead of waiting for
    // the server default.
    driver->select(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"), {});
    const db::ResultSet read =
        driver->select(QStringLiteral("SELECT * FROM %1 WHERE ID = 1").arg(m_table), {});
    db::RowWrite write = updateOf(read, 0);
    write.changes = {{columnIndex(read, "NOME"), QStringLiteral("gravado")}};

    {
        // Rolled back and gone when the scope ends, whether or not the test passed.
        struct OtherProgram
        {
            QSqlDatabase db =
                QSqlDatabase::cloneDatabase(MariaDbTestDb::admin(), QStringLiteral("other-program"));
            ~OtherProgram()
            {
                if (db.isOpen())
                    db.rollback();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
            }
        } other;
        QVERIFY(other.db.open());
        QVERIFY(other.db.transaction());
        QSqlQuery hold(other.db);
        // The uncommitted update holds row 1's lock until rollback.
        QVERIFY(hold.exec(QStringLiteral("UPDATE %1 SET QTD = 99 WHERE ID = 1").arg(m_table)));

        // The expected message is the Portuguese line, then the server's own text after a newline.
        QCOMPARE(errorOf([&] { driver->post(write); }),
                 QStringLiteral("Outro programa está gravando este registro no banco de dados neste momento; "
                                "nada foi gravado. Tente novamente em instantes.\n"
                                "Lock wait timeout exceeded; try restarting transaction"));
    }
    // The other session rolled back when its scope ended, and the driver's write kept nothing.
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
        Accented);

    // The same write object goes through now: the lock is gone, and the row still matches what was
    // read, since the other update was rolled back.
    driver->post(write);
    QCOMPARE(
        MariaDbTestDb::scalar(QStringLiteral("SELECT NOME FROM %1 WHERE ID = 1").arg(m_table)).toString(),
        QStringLiteral("gravado"));
}

void TestMysqlDriver::openFailures_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("message"); // how the client's text starts
    const QStringList good = MariaDbTestDb::params();
    // Replaces the fragment inside each parameter line, giving a copy of the good parameters with
    // one value changed.
    auto with = [&](const QString& from, const QString& to) {
        QStringList params = good;
        params.replaceInStrings(from, to);
        return params;
    };
    QTest::newRow("wrong password")
        << with("Password=" + MariaDbTestDb::password(), "Password=errada")
        << "Access denied for user 'rivuviz_web'@'localhost' (using password: YES)";
    QTest::newRow("database that does not exist")
        << with("Database=pdv_retaguarda", "Database=nao_existe")
        << "Access denied for user 'rivuviz_web'@'localhost' to database 'nao_existe'";
    // Nothing listens at a different loopback address.
    QTest::newRow("nothing listens at that address")
        << with("Server=127.0.0.1", "Server=127.0.0.2") << "Can't connect to server on '127.0.0.2'";
    QTest::newRow("nothing listens on that port")
        << QStringList(good) + QStringList{"Port=1"} << "Can't connect to server on '127.0.0.1'";
}

void TestMysqlDriver::openFailures()
{
    QFETCH(QStringList, params);
    QFETCH(QString, message);
    db::MysqlDriver driver;
    const QString failure = errorOf([&] { driver.open(params); });
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
    // A failed open leaves the driver closed.
    QVERIFY(!driver.isOpen());
}

void TestMysqlDriver::factoryGivesMysqlDriver()
{
    db::Connection connection(QStringLiteral("ConTeste"));
    // section splits each "Key=Value" line at its first '=', so any later '=' stays in the value.
    for (const QString& line : MariaDbTestDb::params())
        connection.setParam(line.section(u'=', 0, 0), line.section(u'=', 1));
    connection.setParam(QStringLiteral("Port"), QString::number(3306));
    connection.open();
    QVERIFY(connection.isConnected());
    // driver() is the driver the Connection created, and DATABASE() confirms it is connected to
    // the database named in the parameters.
    const db::ResultSet read = connection.driver().select(QStringLiteral("SELECT DATABASE()"), {});
    QCOMPARE(describe(read.rows.at(0).at(0)), QStringLiteral("text 'pdv_retaguarda'"));
}

// Runs the slots without a GUI application object; the .moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_GUILESS_MAIN(TestMysqlDriver)
#include "tst_mysql_driver.moc"
