// The back-office connection test ("Testar"), against the real MariaDB on
// loopback with the fixed account: the message the technician sees, the
// parameter lines sent, and the state the connection is left in.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/db/Connection.h"
#include "support/FakeDialogs.h"
#include "support/MariaDbTestDb.h"
#include "ui/BackofficeTest.h"

#include <QtTest>

namespace {

// A failure box starts with Failure followed by the MySQL client's own error text, so the failure
// checks use startsWith and not equality.
const QString Success = QStringLiteral("Conectado com sucesso!");
const QString Failure = QStringLiteral("Erro na Conexão :");

// Asks the server which session the connection is using. Two different ids show that the second
// test opened a new session instead of reusing the first.
qint64 serverConnectionId(db::Connection& connection)
{
    const db::ResultSet read = connection.driver().select(QStringLiteral("SELECT CONNECTION_ID()"), {});
    // The first column of the first row, read as qint64.
    return std::get<qint64>(read.rows.at(0).at(0));
}

// The lines testConnection must leave on the connection, in this order. Server and database appear
// exactly as typed, and the account and password are fixed.
QStringList expectedLines(const QString& server, const QString& database)
{
    return {QStringLiteral("DriverID=MYSQL"), QStringLiteral("Database=") + database,
            QStringLiteral("Server=") + server, QStringLiteral("User_Name=rivuviz_web"),
            QStringLiteral("Password=Qorn@50326917")};
}

} // namespace

class TestBackoffice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void successTwiceReconnects();
    void failures_data();
    void failures();
    void emptyTextsGoToTheClient_data();
    void emptyTextsGoToTheClient();
    void linesInOrderAsTypedAndNothingEarlierSurvives();
    void failureAfterSuccessDisconnects();
    void testarButtonOnTheWindow();
    void testarClickedOnItsPage();
};

// Fails the whole run at once when the MariaDB test server cannot be reached, rather than letting
// every test fail on its own connection error.
void TestBackoffice::initTestCase()
{
    try {
        MariaDbTestDb::admin();
    } catch (const pdv::Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// The second click closes the first connection and opens a new one.
void TestBackoffice::successTwiceReconnects()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    db::Connection conTeste(QStringLiteral("ConTeste"));

    backoffice::testConnection(conTeste, MariaDbTestDb::host(), MariaDbTestDb::database(), dialogs);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Information);
    QCOMPARE(dialogs.boxes[0].text, Success);
    QVERIFY(conTeste.isConnected());
    // Keeps the first session's id so the test can show the second click opened a different
    // session.
    const qint64 first = serverConnectionId(conTeste);

    backoffice::testConnection(conTeste, MariaDbTestDb::host(), MariaDbTestDb::database(), dialogs);
    QCOMPARE(dialogs.boxes.size(), 2);
    QCOMPARE(dialogs.boxes[1].kind, FakeDialogs::Box::Information);
    QCOMPARE(dialogs.boxes[1].text, Success);
    QVERIFY(conTeste.isConnected());
    QVERIFY(serverConnectionId(conTeste) != first);
    // QTRY_COMPARE polls, because the server may take a moment to drop the closed session from
    // PROCESSLIST.
    QTRY_COMPARE(
        MariaDbTestDb::scalar(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(first))
            .toInt(),
        0);
}

void TestBackoffice::failures_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("clientText"); // how the client's text starts
    QTest::newRow("database that does not exist")
        << MariaDbTestDb::host() << "nao_existe"
        << "Access denied for user 'rivuviz_web'@'localhost' to database 'nao_existe'";
    QTest::newRow("wrong server name") << "servidor-inexistente.invalid" << MariaDbTestDb::database()
                                       << "Unknown server host 'servidor-inexistente.invalid'";
    QTest::newRow("nothing listens on the port")
        << "127.0.0.2" << MariaDbTestDb::database() << "Can't connect to server on '127.0.0.2'";
    QTest::newRow("spaces around the server are kept")
        << " 127.0.0.1 " << MariaDbTestDb::database() << "Unknown server host ' 127.0.0.1 '";
    QTest::newRow("spaces around the database are kept") << MariaDbTestDb::host() << " pdv_retaguarda "
                                                         << "Incorrect database name ' pdv_retaguarda '";
}

// Every failure gives one Plain box, not the default error report. It leaves the connection
// closed, with the parameter lines of this attempt still on it.
void TestBackoffice::failures()
{
    QFETCH(QString, server);
    QFETCH(QString, database);
    QFETCH(QString, clientText);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    db::Connection conTeste(QStringLiteral("ConTeste"));

    backoffice::testConnection(conTeste, server, database, dialogs);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Plain);
    // When the prefix does not match, QVERIFY2 prints the text that was actually shown.
    QVERIFY2(dialogs.boxes[0].text.startsWith(Failure + clientText), qPrintable(dialogs.boxes[0].text));
    QVERIFY(!conTeste.isConnected());
    QCOMPARE(conTeste.params(), expectedLines(server, database));
}

// An empty text is passed as an empty value, and the MySQL client decides: an
// empty server is this machine (through its local socket), an empty database
// is a login that selects none. Both are accepted by the local test server.
void TestBackoffice::emptyTextsGoToTheClient_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database");
    QTest::newRow("empty server") << "" << MariaDbTestDb::database();
    QTest::newRow("empty database") << MariaDbTestDb::host() << "";
}

void TestBackoffice::emptyTextsGoToTheClient()
{
    QFETCH(QString, server);
    QFETCH(QString, database);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    db::Connection conTeste(QStringLiteral("ConTeste"));

    backoffice::testConnection(conTeste, server, database, dialogs);
    QCOMPARE(conTeste.params(), expectedLines(server, database));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].text, Success);
    // DATABASE() is NULL exactly when the login selected no database, so only the empty-database
    // row expects NULL.
    const db::ResultSet selected = conTeste.driver().select(QStringLiteral("SELECT DATABASE()"), {});
    QCOMPARE(db::isNull(selected.rows.at(0).at(0)), database.isEmpty());
}

void TestBackoffice::linesInOrderAsTypedAndNothingEarlierSurvives()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    db::Connection conTeste(QStringLiteral("ConTeste"));
    // These lines, including a different DriverID, must all be gone afterwards, so the connection
    // holds only the five expected lines.
    conTeste.setParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    conTeste.setParam(QStringLiteral("Port"), QStringLiteral("1"));
    conTeste.setParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));

    backoffice::testConnection(conTeste, MariaDbTestDb::host(), MariaDbTestDb::database(), dialogs);
    QCOMPARE(conTeste.params(), expectedLines(MariaDbTestDb::host(), MariaDbTestDb::database()));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].text, Success);
}

void TestBackoffice::failureAfterSuccessDisconnects()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    db::Connection conTeste(QStringLiteral("ConTeste"));

    backoffice::testConnection(conTeste, MariaDbTestDb::host(), MariaDbTestDb::database(), dialogs);
    QVERIFY(conTeste.isConnected());
    // The failing attempt on the same connection must not leave the earlier successful session
    // open.
    backoffice::testConnection(conTeste, QStringLiteral("servidor-inexistente.invalid"),
                               MariaDbTestDb::database(), dialogs);
    QCOMPARE(dialogs.boxes.size(), 2);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Information);
    QCOMPARE(dialogs.boxes[1].kind, FakeDialogs::Box::Plain);
    QVERIFY(!conTeste.isConnected());
}

// "Testar" on the window tests what is typed in "Servidor" and "Caminho da Base
// Servidor", saved or not, through ConTeste; a failure is the test's own
// message, never the default error report.
void TestBackoffice::testarButtonOnTheWindow()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    // The texts are typed into the fields and never saved; the click must use them as they stand.
    form.edit_server->setText(MariaDbTestDb::host());
    form.edit_caminho->setText(MariaDbTestDb::database());

    QTest::mouseClick(form.btnTestarCon, Qt::LeftButton);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Information);
    QCOMPARE(dialogs.boxes[0].text, Success);
    QVERIFY(form.ConTeste->isConnected());
    // Only ConTeste connects, and the main connection Conec is left alone.
    QVERIFY(!form.Conec->isConnected());

    form.edit_server->setText(QStringLiteral("servidor-inexistente.invalid"));
    QTest::mouseClick(form.btnTestarCon, Qt::LeftButton);
    QCOMPARE(dialogs.boxes.size(), 2);
    QCOMPARE(dialogs.boxes[1].kind, FakeDialogs::Box::Plain);
    QVERIFY2(dialogs.boxes[1].text.startsWith(Failure + "Unknown server host 'servidor-inexistente.invalid'"),
             qPrintable(dialogs.boxes[1].text));
    QVERIFY(!form.ConTeste->isConnected());
    // A failed test leaves the typed texts as they were.
    QCOMPARE(form.edit_server->text(), QStringLiteral("servidor-inexistente.invalid"));
    QCOMPARE(form.edit_caminho->text(), MariaDbTestDb::database());
}

// Clicked with the mouse on its page, as the technician does: a database the
// server does not have is told in the test's own box, in the client's words.
void TestBackoffice::testarClickedOnItsPage()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    form.PG->setCurrentIndex(5);
    // The form is shown on the button's page and made active, so the mouse click lands on a
    // visible button as a technician's would.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edit_server->setText(MariaDbTestDb::host());
    form.edit_caminho->setText(QStringLiteral("pdv_layout_no_such_database"));

    // Clicks 4 pixels in from the button's corner instead of at its centre.
    QTest::mouseClick(form.btnTestarCon, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Plain);
    const QString expected = Failure + QStringLiteral("Access denied for user 'rivuviz_web'@'localhost' to "
                                                      "database 'pdv_layout_no_such_database'");
    QVERIFY2(dialogs.boxes[0].text.startsWith(expected), qPrintable(dialogs.boxes[0].text));
    QVERIFY(!form.ConTeste->isConnected());
}

QTEST_MAIN(TestBackoffice)
#include "tst_backoffice.moc"
