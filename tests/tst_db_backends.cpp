// Behaviour every backend of the access layer must share, written once and run
// once per real server (Firebird, MariaDB): a lost connection keeps the edit
// and the next use reconnects; a failed write keeps nothing; a table without a
// key changes exactly the row read, or nothing.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/DbErrors.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/MariaDbTestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// One real server with the two tables of these tests, reached by the test's own
// path (isql-fb, or a Qt connection of its own) to set up and to look.
class Backend
{
public:
    virtual ~Backend() = default;
    // Recreates the tables with their rows: items (key ID) and loose (no key).
    virtual void reset() = 0;
    virtual void use(db::Connection& connection) = 0;
    virtual void exec(const QString& sql) = 0;
    // "<a>:<b>" per row of `table` (with `tail`: a where or order clause), NULL as "NULL".
    virtual QStringList pairs(const QString& a, const QString& b, const QString& table,
                              const QString& tail) = 0;
    virtual QString connectionIdSelect() const = 0;
    virtual void kill(const QString& connectionId) = 0;
    virtual QString items() const = 0;
    virtual QString loose() const = 0;
};

class FirebirdBackend final : public Backend
{
public:
    FirebirdBackend()
    {
        m_path = FirebirdTestDb::create(QStringLiteral("db_backends"),
                                        QStringLiteral("create table items (id integer not null primary key, "
                                                       "code integer not null, name varchar(10));\n"
                                                       "create table loose (a integer, b varchar(10));\n"));
    }
    void reset() override
    {
        FirebirdTestDb::run(m_path, QStringLiteral("delete from items; delete from loose;\n"
                                                   "insert into items values (1, 10, 'um');\n"
                                                   "insert into items values (2, 20, 'dois');\n"
                                                   "insert into loose values (1, 'igual');\n"
                                                   "insert into loose values (1, 'igual');\n"
                                                   "insert into loose values (2, null);\n"));
    }
    void use(db::Connection& connection) override { DbFixture::useDatabase(connection, m_path); }
    void exec(const QString& sql) override { FirebirdTestDb::run(m_path, sql + u';'); }
    QStringList pairs(const QString& a, const QString& b, const QString& table, const QString& tail) override
    {
        // isql-fb prints one value per row: the server joins the two columns.
        return DbFixture::isqlValues(m_path,
                                     QStringLiteral("select coalesce(cast(%1 as varchar(20)), 'NULL') "
                                                    "|| ':' || coalesce(cast(%2 as varchar(20)), 'NULL') "
                                                    "as v from %3 %4")
                                         .arg(a, b, table, tail));
    }
    QString connectionIdSelect() const override
    {
        return QStringLiteral("select current_connection as id from rdb$database");
    }
    void kill(const QString& connectionId) override
    {
        DbFixture::killAttachment(m_path, connectionId.toLongLong());
    }
    QString items() const override { return QStringLiteral("ITEMS"); }
    QString loose() const override { return QStringLiteral("LOOSE"); }

private:
    QString m_path;
};

class MariaDbBackend final : public Backend
{
public:
    MariaDbBackend()
        : m_items(MariaDbTestDb::uniqueTable(QStringLiteral("b_items"))),
          m_loose(MariaDbTestDb::uniqueTable(QStringLiteral("b_loose")))
    {}
    ~MariaDbBackend() override
    {
        MariaDbTestDb::exec(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(m_items, m_loose));
    }
    void reset() override
    {
        MariaDbTestDb::exec(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(m_items, m_loose));
        MariaDbTestDb::exec(QStringLiteral("CREATE TABLE %1 (ID int PRIMARY KEY, CODE int NOT NULL, "
                                           "NAME varchar(10)) ENGINE=InnoDB CHARACTER SET utf8mb4")
                                .arg(m_items));
        MariaDbTestDb::exec(
            QStringLiteral("CREATE TABLE %1 (A int, B varchar(10)) ENGINE=InnoDB CHARACTER SET utf8mb4")
                .arg(m_loose));
        MariaDbTestDb::exec(
            QStringLiteral("INSERT INTO %1 VALUES (1, 10, 'um'), (2, 20, 'dois')").arg(m_items));
        MariaDbTestDb::exec(
            QStringLiteral("INSERT INTO %1 VALUES (1, 'igual'), (1, 'igual'), (2, NULL)").arg(m_loose));
    }
    void use(db::Connection& connection) override
    {
        for (const QString& line : MariaDbTestDb::params())
            connection.setParam(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    void exec(const QString& sql) override { MariaDbTestDb::exec(sql); }
    QStringList pairs(const QString& a, const QString& b, const QString& table, const QString& tail) override
    {
        QSqlQuery query(MariaDbTestDb::admin());
        if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3 %4").arg(a, b, table, tail)))
            throw pdv::Error(query.lastError().text());
        QStringList result;
        const auto text = [&](int i) {
            return query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString();
        };
        while (query.next())
            result << text(0) + u':' + text(1);
        return result;
    }
    QString connectionIdSelect() const override { return QStringLiteral("SELECT CONNECTION_ID() AS ID"); }
    void kill(const QString& connectionId) override
    {
        MariaDbTestDb::exec(QStringLiteral("KILL %1").arg(connectionId));
    }
    QString items() const override { return m_items; }
    QString loose() const override { return m_loose; }

private:
    QString m_items;
    QString m_loose;
};

using BackendMaker = std::function<std::unique_ptr<Backend>()>;

} // namespace

Q_DECLARE_METATYPE(BackendMaker)

class TestDbBackends : public QObject
{
    Q_OBJECT

private slots:
    void lostConnectionKeepsTheEditAndTheNextUseReconnects_data() { backends(); }
    void lostConnectionKeepsTheEditAndTheNextUseReconnects();
    void failedWriteKeepsNothing_data() { backends(); }
    void failedWriteKeepsNothing();
    void tableWithoutKeyChangesOnlyTheRowRead_data() { backends(); }
    void tableWithoutKeyChangesOnlyTheRowRead();
    void readsMadeAheadServeOnlyTheSameSelectsInTheSameOrder_data() { backends(); }
    void readsMadeAheadServeOnlyTheSameSelectsInTheSameOrder();

private:
    static void backends();
    std::unique_ptr<Backend> setUp(db::Connection& connection);
    QStringList items(Backend& backend)
    {
        return backend.pairs(QStringLiteral("ID"), QStringLiteral("NAME"), backend.items(),
                             QStringLiteral("order by ID"));
    }
};

void TestDbBackends::backends()
{
    QTest::addColumn<BackendMaker>("backend");
    QTest::newRow("Firebird") << BackendMaker([] { return std::make_unique<FirebirdBackend>(); });
    QTest::newRow("MariaDB") << BackendMaker([] { return std::make_unique<MariaDbBackend>(); });
}

std::unique_ptr<Backend> TestDbBackends::setUp(db::Connection& connection)
{
    QFETCH(BackendMaker, backend);
    std::unique_ptr<Backend> made = backend();
    made->reset();
    made->use(connection);
    return made;
}

void TestDbBackends::lostConnectionKeepsTheEditAndTheNextUseReconnects()
{
    db::Connection connection(QStringLiteral("Conec"));
    const auto backend = setUp(connection);
    const auto connectionId = [&] {
        db::Query query(connection, QStringLiteral("QConexao"));
        query.setSql(backend->connectionIdSelect());
        query.open();
        return query.field(QStringLiteral("ID")).asString();
    };
    db::Query query(connection, QStringLiteral("qr_config"));
    query.setSql(QStringLiteral("select * from %1 where id = 2").arg(backend->items()));
    query.open();
    query.edit();
    query.field(QStringLiteral("NAME")).setAsString(QStringLiteral("três"));

    backend->kill(connectionId());
    QVERIFY(!errorOf([&] { query.post(); }).isEmpty());
    QVERIFY(query.isEditing());
    QVERIFY(!connection.isConnected());
    QCOMPARE(items(*backend), QStringList({"1:um", "2:dois"}));

    // The next use reconnects with the parameters the connection holds.
    query.post();
    QVERIFY(connection.isConnected());
    QCOMPARE(items(*backend), QStringList({"1:um", "2:três"}));

    // A read on a lost connection fails the same way, and the next read reconnects.
    backend->kill(connectionId());
    query.close();
    QVERIFY(!errorOf([&] { query.open(); }).isEmpty());
    QVERIFY(!query.isActive());
    QVERIFY(!connection.isConnected());
    query.open();
    QCOMPARE(query.field(QStringLiteral("NAME")).asString(), QStringLiteral("três"));
}

void TestDbBackends::failedWriteKeepsNothing()
{
    db::Connection connection(QStringLiteral("Conec"));
    const auto backend = setUp(connection);
    db::Query query(connection, QStringLiteral("qr_config"));
    query.setSql(QStringLiteral("select * from %1 where id = 1").arg(backend->items()));
    query.open();
    query.edit();
    query.field(QStringLiteral("NAME")).setAsString(QStringLiteral("mudou"));
    query.field(QStringLiteral("CODE")).setAsString(QString()); // NULL into NOT NULL
    QVERIFY(!errorOf([&] { query.post(); }).isEmpty());
    QVERIFY(query.isEditing());
    QCOMPARE(items(*backend), QStringList({"1:um", "2:dois"}));

    // The row stays in edit: correcting the value and posting again writes it all.
    query.field(QStringLiteral("CODE")).setAsInteger(11);
    query.post();
    QCOMPARE(items(*backend), QStringList({"1:mudou", "2:dois"}));
    QCOMPARE(backend->pairs(QStringLiteral("ID"), QStringLiteral("CODE"), backend->items(),
                            QStringLiteral("where ID = 1")),
             QStringList(QStringLiteral("1:11")));
}

void TestDbBackends::tableWithoutKeyChangesOnlyTheRowRead()
{
    db::Connection connection(QStringLiteral("Conec"));
    const auto backend = setUp(connection);
    const auto rows = [&] {
        return backend->pairs(QStringLiteral("A"), QStringLiteral("B"), backend->loose(),
                              QStringLiteral("order by A, B"));
    };
    db::Query query(connection, QStringLiteral("qr_config"));
    query.setSql(QStringLiteral("select * from %1 order by a, b").arg(backend->loose()));
    query.open();

    // Two equal rows: neither may change.
    query.edit();
    query.field(QStringLiteral("B")).setAsString(QStringLiteral("mudado"));
    const QString refusal = errorOf([&] { query.post(); });
    QVERIFY2(refusal.contains(backend->loose()) && refusal.contains(QLatin1String("nada foi gravado")),
             qPrintable(refusal));
    QCOMPARE(rows(), QStringList({"1:igual", "1:igual", "2:NULL"}));
    query.close();

    // A row no other row equals, found through its NULL: exactly that one changes.
    query.open();
    query.next();
    query.next();
    QCOMPARE(query.field(QStringLiteral("A")).asInteger(), 2);
    query.edit();
    query.field(QStringLiteral("B")).setAsString(QStringLiteral("único"));
    query.post();
    QCOMPARE(rows(), QStringList({"1:igual", "1:igual", "2:único"}));
}

// Reads recorded on one connection are served to the one that takes it over,
// in place of asking the server again, only while it asks the very same
// selects in the same order; anything else reads the server. The rows change
// on the server after the recording, so that a served read shows the old name.
void TestDbBackends::readsMadeAheadServeOnlyTheSameSelectsInTheSameOrder()
{
    db::Connection ahead(QStringLiteral("ahead"));
    const auto backend = setUp(ahead);
    const QString one = QStringLiteral("select name from %1 where id = 1").arg(backend->items());
    const QString two = QStringLiteral("select name from %1 where id = 2").arg(backend->items());
    const QString wrong = QStringLiteral("select nome from %1").arg(backend->items());
    const auto name = [](db::Connection& connection, const QString& select) {
        db::Query query(connection, QStringLiteral("query"));
        query.setSql(select);
        query.open();
        return query.field(QStringLiteral("NAME")).asString();
    };
    // Records `one`, `two` and the failing `wrong` on a new connection, renames
    // the rows on the server, and hands the connection over.
    int renames = 0;
    const auto recorded = [&](db::Connection& taker) {
        db::Connection recording(QStringLiteral("ahead"));
        backend->use(recording);
        recording.recordReads();
        name(recording, one);
        name(recording, two);
        QVERIFY(!errorOf([&] { name(recording, wrong); }).isEmpty());
        ++renames;
        backend->exec(QStringLiteral("update %1 set name = 'novo%2'").arg(backend->items()).arg(renames));
        taker.takeOver(recording);
    };
    const QString wrongFailure = errorOf([&] { name(ahead, wrong); });

    db::Connection served(QStringLiteral("Conec"));
    recorded(served);
    QCOMPARE(name(served, one), QStringLiteral("um"));
    QCOMPARE(name(served, two), QStringLiteral("dois"));
    QCOMPARE(errorOf([&] { name(served, wrong); }), wrongFailure);
    QCOMPARE(name(served, one), QStringLiteral("novo1")); // all served: the server again

    db::Connection outOfOrder(QStringLiteral("Conec"));
    recorded(outOfOrder);
    QCOMPARE(name(outOfOrder, two), QStringLiteral("novo2"));
    QCOMPARE(name(outOfOrder, one), QStringLiteral("novo2")); // dropped with the first that differed
    QCOMPARE(name(outOfOrder, two), QStringLiteral("novo2"));

    db::Connection otherUse(QStringLiteral("Conec"));
    recorded(otherUse);
    QCOMPARE(name(otherUse, one), QStringLiteral("novo2"));
    db::TransactionScope(otherUse).commit();
    QCOMPARE(name(otherUse, two), QStringLiteral("novo3"));

    db::Connection closed(QStringLiteral("Conec"));
    recorded(closed);
    closed.close();
    QCOMPARE(name(closed, one), QStringLiteral("novo4"));

    db::Connection forgotten(QStringLiteral("Conec"));
    recorded(forgotten);
    forgotten.forgetReadsAhead();
    QCOMPARE(name(forgotten, one), QStringLiteral("novo5"));
}

QTEST_GUILESS_MAIN(TestDbBackends)
#include "tst_db_backends.moc"
