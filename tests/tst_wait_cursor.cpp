// The wait cursor covers the database work of the window and is gone again
// afterwards, also when the work fails, and never stays under a message box.
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/MariaDbTestDb.h"
#include "support/RecordingDrivers.h"

#include <QApplication>
#include <QtTest>

namespace {

// True only while an application-wide override cursor is set and its shape is the wait cursor;
// with no override cursor, overrideCursor() gives null and this gives false.
bool waitCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

// Each test builds its own FakeDialogs and application on the stack, so no box, handler or cursor
// state carries from one test to the next.
class TestWaitCursor : public QObject
{
    Q_OBJECT
private slots:
    void shownWhileConnectingAndGoneAfterFailure();
    void goneAfterLoadAndFailedSave();
    void backofficeTestResultBoxes_data();
    void backofficeTestResultBoxes();
};

void TestWaitCursor::shownWhileConnectingAndGoneAfterFailure()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    // Starts true, so if the error box never opens, the later check that it was false fails as
    // well.
    bool shownDuringBox = true;
    dialogs.onError = [&](const QString&) { shownDuringBox = waitCursorShown(); };
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(QString()); // nothing answers
    bool shownWhileConnecting = false;
    const db::DriverFactory real = db::defaultDriverFactory();
    // Wraps the default factory: every driver the window asks for records whether the wait cursor
    // is up at that moment, then gets the real driver. Only the last call's answer is kept.
    setup.drivers = [&](const QString& id) {
        shownWhileConnecting = waitCursorShown();
        return real(id);
    };
    TForm1 form(setup);
    // The connection attempt and its failure happen inside this call, so by the time it returns
    // the one error box has already been recorded.
    showMainWindow(form);

    QVERIFY(shownWhileConnecting);
    QCOMPARE(dialogs.errors().size(), 1);
    QVERIFY(!shownDuringBox);
    // The override cursor must be gone once the failed connection has been reported.
    QVERIFY(!waitCursorShown());
}

void TestWaitCursor::goneAfterLoadAndFailedSave()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    const QString path =
        FirebirdTestDb::create("cursor_terminal", FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                      FirebirdTestDb::sqlFile("terminal_sample.sql"));
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(path);
    TForm1 form(setup);
    showMainWindow(form);
    QVERIFY(dialogs.boxes.isEmpty());
    QVERIFY(!waitCursorShown());

    // Set again after the load, which was checked to raise no box, so only the failed save's box
    // is measured.
    bool shownDuringBox = true;
    dialogs.onError = [&](const QString&) { shownDuringBox = waitCursorShown(); };
    form.edtBalTime->setText("x"); // the save fails on this number
    form.BtnOk1->click();
    // The message names the bad value, then the field's caption, its page and the column it is
    // saved to.
    QCOMPARE(dialogs.errors(),
             QStringList{"'x' is not a valid integer value.\n\nCampo \"TimeOut\" na página \"PDV\", "
                         "coluna BALANCA_TIMEOUT."});
    QVERIFY(!shownDuringBox);
    QVERIFY(!waitCursorShown());
}

void TestWaitCursor::backofficeTestResultBoxes_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database");
    QTest::addColumn<int>("kind");
    // A reachable server answers with an information box, an address where nothing listens with a
    // plain box; both must open without the wait cursor.
    QTest::newRow("connected") << MariaDbTestDb::host() << MariaDbTestDb::database()
                               << int(FakeDialogs::Box::Information);
    QTest::newRow("nothing listens there")
        << "127.0.0.2" << MariaDbTestDb::database() << int(FakeDialogs::Box::Plain);
}

// "Testar" shows the wait cursor while the back-office client connects, and
// its answer, whichever it is, opens with the cursor the technician had.
void TestWaitCursor::backofficeTestResultBoxes()
{
    QFETCH(QString, server);
    QFETCH(QString, database);
    QFETCH(int, kind);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    QList<bool> shownWhileConnecting;
    const db::DriverFactory real = db::defaultDriverFactory();
    TForm1Setup setup;
    setup.drivers = [&](const QString& id) {
        shownWhileConnecting << waitCursorShown();
        return real(id);
    };
    // Stays empty unless a box opens, so comparing it with false also proves a box was shown.
    std::optional<bool> shownDuringBox;
    dialogs.onBox = [&](const FakeDialogs::Box&) { shownDuringBox = waitCursorShown(); };
    TForm1 form(setup);
    shownWhileConnecting.clear(); // the window's own connections, made unused
    form.edit_server->setText(server);
    form.edit_caminho->setText(database);

    form.btnTestarCon->click();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(int(dialogs.boxes[0].kind), kind);
    // The click creates exactly one driver, and the wait cursor is already up when it does.
    QCOMPARE(shownWhileConnecting, QList<bool>{true});
    QCOMPARE(shownDuringBox, std::optional<bool>(false));
    QVERIFY(!waitCursorShown());
}

QTEST_MAIN(TestWaitCursor)
#include "tst_wait_cursor.moc"
