// The program as a process in a real X window, on the terminal database at its
// fixed path: SIGTERM, SIGINT and SIGHUP end it as "&Cancelar" does (nothing
// written, exit code 0), with the window loaded, while an error box is open,
// and while a save waits for the row. The Firebird client's own handlers, which
// would shut the connection down and let the process run on, never get them.
// The program names the signal on standard error: the ending was the signal's,
// also where a finished save would have ended the program all the same.
#include "support/FirebirdTestDb.h"
#include "support/RowLock.h"
#include "support/XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

// The threads of a process that would let one of these signals run a handler.
QStringList threadsNotBlocking(qint64 pid, const QList<int>& signalNumbers)
{
    QStringList open;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigBlk:"))
                continue;
            const quint64 blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
            for (int number : signalNumbers)
                if (!(blocked & (quint64(1) << (number - 1))))
                    open << QStringLiteral("thread %1 lets signal %2 through").arg(task).arg(number);
        }
    }
    return open;
}

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsAsCancelDoes_data();
    void endsAsCancelDoes();

private:
    QString m_program;
};

void TestSignals::initTestCase()
{
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
}

void TestSignals::endsAsCancelDoes_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("storedAfter");

    const QList<std::pair<int, const char*>> signalNumbers{
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [number, name] : signalNumbers) {
        // Loaded and idle: nothing is written.
        QTest::addRow("%s, window loaded", name) << number << name << "loaded"
                                                 << "WEB=7 OBS=criado pelo banco";
        // The show sequence failed: its error box is open before the window,
        // before the main loop runs.
        QTest::addRow("%s, error box of a failed start", name) << number << name << "start error"
                                                               << "WEB=7 OBS=criado pelo banco";
        // "&Salvar" gave up on a row another program holds: its error box is open.
        QTest::addRow("%s, error box of a failed save", name) << number << name << "save error"
                                                              << "WEB=7 OBS=criado pelo banco";
        // The signal comes while the save waits for the row; the other program
        // then lets go. The save finishes whole first, then the program ends.
        QTest::addRow("%s, during a save", name) << number << name << "during save"
                                                 << "WEB=1 OBS=criado pelo banco";
    }
}

void TestSignals::endsAsCancelDoes()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, name);
    QFETCH(QString, situation);
    QFETCH(QString, storedAfter);

    const QString database = FirebirdTestDb::terminalDatabaseFile();
    // A switch stored out of range: only a save normalises it.
    FirebirdTestDb::createFile(database, FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                             FirebirdTestDb::sqlFile("terminal_sample.sql") +
                                             "update PARAMETROS set WEB = 7;");
    if (situation == "start error")
        FirebirdTestDb::run(database, "alter table PARAMETROS drop NFCE_SERIE;");
    std::unique_ptr<RowLock> lock;
    if (situation == "save error" || situation == "during save") {
        lock = std::make_unique<RowLock>(database);
        QVERIFY(lock->waitHeld());
    }

    XSession x;
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    program.start(m_program, {});
    QVERIFY(program.waitForStarted());

    const QString windowTitle = QStringLiteral("Velmora - NFCe");
    const QString boxTitle = QStringLiteral("pdvconfig"); // the executable's name captions every error box
    if (situation == "start error") {
        QTRY_VERIFY_WITH_TIMEOUT(x.findWindow(boxTitle) != 0, 60000);
        QCOMPARE(x.findWindow(windowTitle), 0u);
    } else {
        quint32 window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = x.findWindow(windowTitle)) != 0, 60000);
        if (situation == "save error") {
            x.pressAlt(window, 's');
            // The save waits for the lock the server's time-out long, then fails.
            QTRY_VERIFY_WITH_TIMEOUT(x.findWindow(boxTitle) != 0, 60000);
        } else if (situation == "during save") {
            x.pressAlt(window, 's');
            // The save's statement waits on the server for the row.
            QTRY_COMPARE_WITH_TIMEOUT(FirebirdTestDb::runningStatementsOn(database, "PARAMETROS"), 1, 60000);
        }
    }
    QCOMPARE(program.state(), QProcess::Running);
    const QStringList open = threadsNotBlocking(program.processId(), {SIGTERM, SIGINT, SIGHUP});
    QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    if (situation == "during save")
        lock->release(); // the signal is already pending: the save goes on and commits

    QVERIFY(program.waitForFinished(30000));
    qInfo("ended %lld ms after the signal", static_cast<long long>(clock.elapsed()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QStringList errors = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
    QCOMPARE(errors.count(QStringLiteral("pdvconfig: encerrado pelo sinal %1.").arg(name)), 1);
    if (lock)
        lock->release();
    const QString stored = FirebirdTestDb::run(
        database,
        "select 'WEB=' || coalesce(WEB, 'null') || ' OBS=' || coalesce(OBSERVACAO, 'null') from PARAMETROS;");
    QVERIFY2(stored.contains(storedAfter), qPrintable(stored));
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
