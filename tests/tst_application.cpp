// The default error report and the two roads events take: an event raised by
// code runs its handler inside the assignment, so a failure travels back to the
// code that made it; an event raised by the user ends in exactly one error box.
#include "platform/app/Application.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TRadioGroup.h"
#include "support/FakeDialogs.h"

#include <QRadioButton>
#include <QtTest>

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void finalStop_data();
    void finalStop();
    void errorBoxUsesExecutableNameAsCaption();
    void nestedFailureRaisedByUserShowsOneBox();
    void failingHandlerKeepsWhatItDidBefore();
    void terminateEndsTheMainLoop();
};

void TestApplication::finalStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Field 'WEB' not found"
                            << "Field 'WEB' not found.";
    QTest::newRow("quote") << "'x' is not a valid integer value"
                           << "'x' is not a valid integer value.";
    QTest::newRow("closing parenthesis, below the stop") << "List index out of bounds (-1)"
                                                         << "List index out of bounds (-1)";
    QTest::newRow("already a stop") << "Falhou."
                                    << "Falhou.";
    QTest::newRow("exclamation, below the stop") << "Falhou!"
                                                 << "Falhou!";
    QTest::newRow("slash, just above the stop") << "C:/"
                                                << "C:/.";
    QTest::newRow("digit") << "erro 42"
                           << "erro 42.";
    QTest::newRow("accented letter") << "Conexão"
                                     << "Conexão.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::finalStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    pdv::Application::guard([&] { throw pdv::Error(message); });
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].kind, FakeDialogs::Box::Error);
    QCOMPARE(dialogs.boxes[0].text, shown);
}

void TestApplication::errorBoxUsesExecutableNameAsCaption()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    pdv::Application::guard([] { throw std::runtime_error("falha"); });
    QCOMPARE(dialogs.errors(), QStringList{"falha."});
    QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("tst_application"));
}

// A user click on a switch whose handler assigns another switch, whose handler
// fails: the failure crosses both handlers and the user sees one box.
void TestApplication::nestedFailureRaisedByUserShowsOneBox()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TRadioGroup outer, inner;
    outer.setItems({"Sim", "Não"});
    inner.setItems({"Sim", "Não"});
    QStringList trace;
    inner.onClick = [&] {
        trace << "inner";
        throw pdv::Error("falha interna");
    };
    outer.onClick = [&] {
        trace << "outer before";
        inner.setItemIndex(1);
        trace << "outer after";
    };

    outer.button(0)->click(); // as the user does
    QCOMPARE(trace, (QStringList{"outer before", "inner"}));
    QCOMPARE(dialogs.errors(), QStringList{"falha interna."});
    QCOMPARE(inner.itemIndex(), 1);
    QCOMPARE(outer.itemIndex(), 0);
}

void TestApplication::failingHandlerKeepsWhatItDidBefore()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TCheckBox box;
    int steps = 0;
    box.onClick = [&] {
        ++steps;
        throw pdv::Error("segunda etapa");
    };
    try {
        box.assignChecked(true); // raised by code: the failure reaches us
        QFAIL("the handler's failure must reach the assigning code");
    } catch (const pdv::Error& e) {
        QCOMPARE(e.message(), QStringLiteral("segunda etapa"));
    }
    QVERIFY(box.isChecked());
    QCOMPARE(steps, 1);
    QVERIFY(dialogs.boxes.isEmpty());

    box.click(); // raised by the user: reported once, state kept
    QVERIFY(!box.isChecked());
    QCOMPARE(steps, 2);
    QCOMPARE(dialogs.errors(), QStringList{"segunda etapa."});
}

// The request ends the main loop once control returns to it, and main() then
// sees it. A loop that went on would be ended by the guard with another code.
void TestApplication::terminateEndsTheMainLoop()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    QVERIFY(!app.terminated());
    QTimer::singleShot(0, qApp, [&app] { app.terminate(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(30000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(app.terminated());
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
