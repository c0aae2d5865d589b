// The program as a process in a real X window: it starts on the terminal
// database at its fixed path, and every way of ending it exits with code 0.
#include "support/FirebirdTestDb.h"
#include "support/XSession.h"

#include <QProcess>
#include <QtTest>

class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ending_data();
    void ending();

private:
    QString m_program;
};

void TestProcess::initTestCase()
{
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    // The server's alias maps the terminal's fixed database path to this file.
    FirebirdTestDb::createFile(FirebirdTestDb::terminalDatabaseFile(),
                               FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                   FirebirdTestDb::sqlFile("terminal_sample.sql"));
}

void TestProcess::ending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancelar (Alt+C)") << "cancel";
    QTest::newRow("window manager close request") << "close";
    QTest::newRow("Salvar (Alt+S)") << "save";
}

void TestProcess::ending()
{
    QFETCH(QString, how);
    const QString database = FirebirdTestDb::terminalDatabaseFile();
    // A switch stored out of range: only a save normalises it.
    FirebirdTestDb::run(database, "update PARAMETROS set WEB = 7;");
    XSession x;
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(m_program, {});
    QVERIFY(program.waitForStarted());

    quint32 window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = x.findWindow(QStringLiteral("Velmora - NFCe"))) != 0, 60000);
    QCOMPARE(program.state(), QProcess::Running);

    if (how == "cancel")
        x.pressAlt(window, 'c');
    else if (how == "save")
        x.pressAlt(window, 's');
    else
        x.requestClose(window);

    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString stored = FirebirdTestDb::run(database, "select 'WEB=' || WEB from PARAMETROS;");
    QVERIFY2(stored.contains(how == "save" ? "WEB=1" : "WEB=7"), qPrintable(stored));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
