// How the window reaches the terminal database: the SQL Server named instance,
// then SQL Server Express, then Firebird; the connection mode it ends on; how
// many times the settings are loaded; the one error box when nothing answers.
// Firebird is the real server; SQL Server cannot run here, so its stages are the
// real client's refusal or, where a stage must connect, a stand-in at the
// connection boundary that serves a Firebird database.
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/SettingsLoad.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingDrivers.h"

#include <QRadioButton>
#include <QtTest>

namespace {

const QString kNamed = QStringLiteral("LOCALHOST\\VURAZOV");
const QString kExpress = QStringLiteral("LOCALHOST\\SQLEXPRESS");
const QString kFirebird = QStringLiteral("FB localhost");

QStringList lines(const store::Profile& profile)
{
    QStringList result;
    for (const auto& [name, value] : profile)
        result << name + u'=' + value;
    return result;
}

// The window closes its connection before opening the next; the start opens
// each reconnect before closing the attachment it replaces, and when the server
// refuses that second attachment, asks again after the close.
QStringList openedBeforeClosed(QStringList events, bool secondRefused)
{
    const QString firebird = "open " + kFirebird;
    for (qsizetype i = events.indexOf(firebird) + 1; i > 0 && i + 1 < events.size(); ++i) {
        if (events[i] != "close" || events[i + 1] != firebird)
            continue;
        if (secondRefused)
            events.insert(i++, firebird);
        else
            std::swap(events[i], events[i + 1]);
        ++i;
    }
    return events;
}

QString firebirdFailure(const QString& path)
{
    db::Connection connection("probe");
    for (const auto& [name, value] : FirebirdTestDb::profile(path))
        connection.setParam(name, value);
    try {
        connection.open();
    } catch (const pdv::Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestChain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void start_data();
    void start();
    void startWithNothingAnsweringShowsOneBoxBeforeTheWindow();
    void startConnectingWhileTheWindowIsBuilt_data();
    void startConnectingWhileTheWindowIsBuilt();
    void readsTheStartDidNotAskAreNotServedLater();
    void userSwitch_data();
    void userSwitch();
    void pickingTheSelectedModeDoesNothing();
    void tabLandsOnItemsChosenByCode();

private:
    std::unique_ptr<TForm1> makeForm(const QString& firebirdPath);
    void pick(int mode);

    QString m_firebirdDb;
    QString m_sqlServerDb;
    QString m_missingDb;
    QString m_oneAttachmentDb;
    DriverLog m_log;
    FakeDialogs* m_dialogs = nullptr;
    pdv::Application* m_app = nullptr;
    std::unique_ptr<TForm1> m_form;
};

void TestChain::initTestCase()
{
    const QString terminal =
        FirebirdTestDb::sqlFile("terminal_schema.sql") + FirebirdTestDb::sqlFile("terminal_sample.sql");
    m_firebirdDb = FirebirdTestDb::create("chain_firebird", terminal);
    m_sqlServerDb = FirebirdTestDb::create("chain_sqlserver", terminal);
    m_missingDb = FirebirdTestDb::folder() + "/chain_missing.fdb";
    m_oneAttachmentDb = FirebirdTestDb::create("chain_one_attachment", terminal);
    FirebirdTestDb::shutDownToOneAttachment(m_oneAttachmentDb);
}

void TestChain::init()
{
    m_log = DriverLog();
    m_log.standInPath = m_sqlServerDb;
    m_dialogs = new FakeDialogs;
    m_app = new pdv::Application(*m_dialogs);
}

void TestChain::cleanup()
{
    m_form.reset();
    delete m_app;
    delete m_dialogs;
}

std::unique_ptr<TForm1> TestChain::makeForm(const QString& firebirdPath)
{
    TForm1Setup setup;
    setup.drivers = recordingDrivers(m_log);
    setup.profiles = FirebirdTestDb::chainTo(firebirdPath);
    return std::make_unique<TForm1>(setup);
}

// As the user does it: a click on the item.
void TestChain::pick(int mode)
{
    m_form->rg_modo_conexao->button(mode)->click();
}

void TestChain::start_data()
{
    QTest::addColumn<QString>("answering");
    QTest::addColumn<bool>("firebirdUp");
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<int>("loads");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("connectedWith");

    const store::ConnectionProfiles profiles = store::defaultProfiles();
    QTest::newRow("named instance answers")
        << kNamed << true << QStringList{"MSSQL " + kNamed} << 1 << 0 << lines(profiles.namedInstance);
    QTest::newRow("express answers") << kExpress << true
                                     << QStringList{"MSSQL " + kNamed, "MSSQL " + kExpress} << 1 << 0
                                     << lines(profiles.express);
    // The chain's Firebird stage selects "Firebird", whose switch connects again
    // and loads (nested), then the outer show sequence loads once more.
    QTest::newRow("only Firebird answers")
        << QString() << true
        << QStringList{"MSSQL " + kNamed, "MSSQL " + kExpress, kFirebird, kFirebird, kFirebird} << 2 << 1
        << lines(FirebirdTestDb::profile(m_firebirdDb));
}

void TestChain::start()
{
    QFETCH(QString, answering);
    QFETCH(bool, firebirdUp);
    QFETCH(QStringList, opens);
    QFETCH(int, loads);
    QFETCH(int, mode);
    QFETCH(QStringList, connectedWith);

    m_log.answeringSqlServer = answering;
    m_form = makeForm(firebirdUp ? m_firebirdDb : m_missingDb);
    showMainWindow(*m_form);

    QCOMPARE(m_dialogs->boxes.size(), 0); // failed SQL Server stages are silent
    QCOMPARE(m_log.opens(), opens);
    QCOMPARE(m_log.settingsReads, loads);
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), mode);
    QCOMPARE(m_log.params, connectedWith);
    QVERIFY(m_form->Conec->isConnected());
    QCOMPARE(m_form->Conec->params(), connectedWith);
}

void TestChain::startWithNothingAnsweringShowsOneBoxBeforeTheWindow()
{
    m_form = makeForm(m_missingDb);
    bool visibleDuringBox = true;
    m_dialogs->onError = [&](const QString&) { visibleDuringBox = m_form->isVisible(); };

    showMainWindow(*m_form);

    QCOMPARE(m_dialogs->errors(), QStringList{pdv::Application::withFinalStop(firebirdFailure(m_missingDb))});
    QVERIFY(!m_dialogs->errors().first().isEmpty());
    QVERIFY(!visibleDuringBox);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_log.opens(), (QStringList{"MSSQL " + kNamed, "MSSQL " + kExpress, kFirebird}));
    QCOMPARE(m_log.settingsReads, 0);
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), 0);
    QVERIFY(!m_form->Conec->isConnected());
    // A later query would connect with the Firebird profile, the last one set.
    QCOMPARE(m_form->Conec->params(), lines(FirebirdTestDb::profile(m_missingDb)));
}

// As the program starts: the start's connections are opened on a thread of
// their own while the window is built, and the show sequence is served them.
// The servers get the same requests as from the window alone, each reconnect
// opened before the close of the one it replaces, and the user sees the same
// window and boxes.
void TestChain::startConnectingWhileTheWindowIsBuilt_data()
{
    QTest::addColumn<QString>("answering");
    QTest::addColumn<QString>("firebird");
    QTest::addColumn<int>("loads");

    QTest::newRow("only Firebird answers") << QString() << "up" << 2;
    QTest::newRow("nothing answers") << QString() << "missing" << 0;
    QTest::newRow("Firebird allows one attachment") << QString() << "one attachment" << 2;
    // SQL Server connects only on the window's thread: the stage whose instance
    // answered was asked once ahead, and the window asks it again.
    QTest::newRow("named instance answers") << kNamed << "up" << 1;
    QTest::newRow("express answers") << kExpress << "up" << 1;
}

void TestChain::startConnectingWhileTheWindowIsBuilt()
{
    QFETCH(QString, answering);
    QFETCH(QString, firebird);
    QFETCH(int, loads);
    const bool firebirdUp = firebird != "missing";
    const bool oneAttachment = firebird == "one attachment";
    const QString firebirdPath = oneAttachment ? m_oneAttachmentDb : firebirdUp ? m_firebirdDb : m_missingDb;
    m_log.answeringSqlServer = answering;

    m_form = makeForm(firebirdPath);
    showMainWindow(*m_form);
    QStringList expected = openedBeforeClosed(m_log.events, oneAttachment);
    const QStringList selects = m_log.selects;
    const QStringList errors = m_dialogs->errors();
    const int mode = m_form->rg_modo_conexao->itemIndex();
    const QStringList params = m_form->Conec->params();
    const bool connected = m_form->Conec->isConnected();
    QCOMPARE(m_log.settingsReads, loads);
    QCOMPARE(errors.size(), firebirdUp ? 0 : 1);
    if (!answering.isEmpty())
        expected.insert(expected.indexOf("open MSSQL " + answering), "open MSSQL " + answering);
    m_form.reset();
    m_log.events.clear();
    m_log.settingsReads = 0;
    m_log.selects.clear();
    m_log.windowSelects = 0;
    m_dialogs->boxes.clear();

    TForm1Setup setup;
    setup.drivers = recordingDrivers(m_log);
    setup.profiles = FirebirdTestDb::chainTo(firebirdPath);
    store::ConnectionAhead ahead(setup.profiles, setup.drivers, TForm1::kReconnectsAfterFallback,
                                 &TForm1::readLoadsAfterFallback);
    setup.connectionAhead = &ahead;
    m_form = std::make_unique<TForm1>(setup);
    showMainWindow(*m_form);

    QCOMPARE(m_log.events, expected);
    // The same reads, in the same order; once Firebird is reached, all of them
    // made ahead on the last connection and served to the window's loads.
    QCOMPARE(m_log.selects, selects);
    QCOMPARE(m_log.windowSelects, firebirdUp && answering.isEmpty() ? 0 : int(selects.size()));
    QCOMPARE(m_dialogs->errors(), errors);
    QCOMPARE(m_log.settingsReads, loads);
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), mode);
    QCOMPARE(m_form->Conec->params(), params);
    QCOMPARE(m_form->Conec->isConnected(), connected);
    QVERIFY(m_form->isVisible());
    // Served once: a mode picked later connects anew.
    const qsizetype before = m_log.opens().size();
    pick(1 - mode);
    QVERIFY(m_log.opens().size() > before);
}

// The start reads one load more than the show sequence asks; what is left of
// it is never served: a later read of the settings row reads the server.
void TestChain::readsTheStartDidNotAskAreNotServedLater()
{
    TForm1Setup setup;
    setup.drivers = recordingDrivers(m_log);
    setup.profiles = FirebirdTestDb::chainTo(m_firebirdDb);
    store::ConnectionAhead ahead(setup.profiles, setup.drivers, TForm1::kReconnectsAfterFallback,
                                 [](db::Connection& connection) {
                                     TForm1::readLoadsAfterFallback(connection);
                                     TForm1::readLoadsAfterFallback(connection);
                                 });
    setup.connectionAhead = &ahead;
    m_form = std::make_unique<TForm1>(setup);
    showMainWindow(*m_form);
    QCOMPARE(m_log.settingsReads, 4);
    QCOMPARE(m_log.windowSelects, 0);
    const QString serie = m_form->NFCeSerie->text();

    FirebirdTestDb::run(m_firebirdDb, "update PARAMETROS set NFCE_SERIE = '987';");
    const store::SettingsRow row = store::readSettingsRow(*m_form->QBuscaPara);
    FirebirdTestDb::run(m_firebirdDb, QStringLiteral("update PARAMETROS set NFCE_SERIE = '%1';").arg(serie));
    QCOMPARE(row.field("NFCE_SERIE").asString(), QStringLiteral("987"));
    QCOMPARE(m_log.windowSelects, 1);
}

void TestChain::userSwitch_data()
{
    QTest::addColumn<QString>("answeringAtStart");
    QTest::addColumn<QString>("answeringAtPick");
    QTest::addColumn<bool>("firebirdUp");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("loads");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boxes");

    // Every switch connects twice: once in the handler, once in the show sequence.
    QTest::newRow("to Firebird, it connects")
        << kNamed << kNamed << true << 1
        << QStringList{"close", "open " + kFirebird, "close", "open " + kFirebird} << 1 << 1 << 0;
    QTest::newRow("to SQL Server from Firebird, the named instance connects")
        << QString() << kNamed << true << 0
        << QStringList{"close", "open MSSQL " + kNamed, "close", "open MSSQL " + kNamed} << 1 << 0 << 0;
    QTest::newRow("to SQL Server, both fail, Firebird connects") << QString() << QString() << true << 0
                                                                 << QStringList{"close",
                                                                                "open MSSQL " + kNamed,
                                                                                "open MSSQL " + kExpress,
                                                                                "open " + kFirebird,
                                                                                "close",
                                                                                "open " + kFirebird,
                                                                                "close",
                                                                                "open " + kFirebird,
                                                                                "close",
                                                                                "open " + kFirebird}
                                                                 << 2 << 1 << 0;
    QTest::newRow("to Firebird, nothing connects: the pick stays")
        << kNamed << kNamed << false << 1 << QStringList{"close", "open " + kFirebird} << 0 << 1 << 1;
}

void TestChain::userSwitch()
{
    QFETCH(QString, answeringAtStart);
    QFETCH(QString, answeringAtPick);
    QFETCH(bool, firebirdUp);
    QFETCH(int, picked);
    QFETCH(QStringList, events);
    QFETCH(int, loads);
    QFETCH(int, mode);
    QFETCH(int, boxes);

    m_log.answeringSqlServer = answeringAtStart;
    m_form = makeForm(firebirdUp ? m_firebirdDb : m_missingDb);
    showMainWindow(*m_form);
    QCOMPARE(m_dialogs->boxes.size(), 0);
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), 1 - picked);

    m_log.events.clear();
    m_log.settingsReads = 0;
    m_log.answeringSqlServer = answeringAtPick;
    pick(picked);

    QCOMPARE(m_log.events, events);
    QCOMPARE(m_log.settingsReads, loads);
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), mode);
    QCOMPARE(m_dialogs->errors().size(), boxes);
}

void TestChain::pickingTheSelectedModeDoesNothing()
{
    m_log.answeringSqlServer = kNamed;
    m_form = makeForm(m_firebirdDb);
    showMainWindow(*m_form);
    m_log.events.clear();
    m_log.settingsReads = 0;

    pick(0);
    m_form->rg_modo_conexao->setItemIndex(0);

    QVERIFY(m_log.events.isEmpty());
    QCOMPARE(m_log.settingsReads, 0);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// The chain falls back to "Firebird" and loading selects the switches: Tab
// stops on each group's selected item, not on its first, and a Space there
// neither changes the setting nor reconnects.
void TestChain::tabLandsOnItemsChosenByCode()
{
    m_form = makeForm(m_firebirdDb);
    showMainWindow(*m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(m_form->rg_modo_conexao->itemIndex(), 1);
    m_log.events.clear();
    m_log.settingsReads = 0;

    TForm1& f = *m_form;
    f.PG->setCurrentIndex(5);
    f.edit_logo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.edit_logo->hasFocus());
    const struct
    {
        TRadioGroup* group;
        int item;
        const char* text;
    } stops[] = {{f.rg_mesa, 0, "Sim"},       {f.rgweb, 1, "Não"},       {f.rg_posto, 1, "Não"},
                 {f.rg_fechamento, 1, "Não"}, {f.rg_sat, 0, "NFCE"},     {nullptr, 0, "Con&ferir"},
                 {nullptr, 0, "&Salvar"},     {nullptr, 0, "&Cancelar"}, {f.rg_modo_conexao, 1, "Firebird"}};
    for (const auto& stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->text(), QString::fromUtf8(stop.text));
        if (stop.group) {
            QCOMPARE(stop.group->itemIndex(), stop.item);
            QCOMPARE(focused, stop.group->button(stop.item));
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.rg_modo_conexao->itemIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(f.PG->hasFocus());
    QTest::keyClick(f.PG, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.rg_modo_conexao->button(1));

    QVERIFY(m_log.events.isEmpty());
    QCOMPARE(m_log.settingsReads, 0);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

QTEST_MAIN(TestChain)
#include "tst_chain.moc"
