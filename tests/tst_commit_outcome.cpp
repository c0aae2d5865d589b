// A commit the database refuses, and one it never answers, on the terminal
// database at its fixed path, with the real program as a process: headless
// (importar) and in a real X window (Salvar).
//
// A trigger ON TRANSACTION COMMIT of the test database acts on the program's
// transactions that wrote PARAMETROS, and never on isql's (which mark their
// session first): it refuses them, or holds them on a row another
// transaction keeps locked, for as long as the test wants.
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/Headless.h"
#include "support/SettingsFileText.h"
#include "support/SettingsRows.h"
#include "support/XSession.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <stdexcept>

namespace {

const char* const kCommitTriggers = R"(
create exception E_RECUSA 'confirmação recusada pelo gatilho do teste';
create table MODO_COMMIT (MODO varchar(10));
insert into MODO_COMMIT values ('normal');
create table PORTA (ID integer);
insert into PORTA values (1);
create table ESPERA_LOG (N integer);
set term ^;
create trigger PARAMETROS_ESCRITA for PARAMETROS after insert or update as
declare x integer;
begin
  x = rdb$set_context('USER_TRANSACTION', 'ESCREVEU_PARAMETROS', '1');
end^
create trigger CONFIRMACAO on transaction commit as
declare n integer = 0;
declare modo varchar(10);
begin
  if (rdb$get_context('USER_TRANSACTION', 'ESCREVEU_PARAMETROS') is null
      or rdb$get_context('USER_SESSION', 'ISQL') is not null) then
    exit;
  select MODO from MODO_COMMIT into :modo;
  if (modo = 'recusa') then
    exception E_RECUSA;
  if (modo = 'espera') then
  begin
    in autonomous transaction do insert into ESPERA_LOG values (1);
    -- Each try waits for the lock the transaction's time-out long.
    while (n < 100000) do
    begin
      n = n + 1;
      update PORTA set ID = ID;
      n = 100000;
      when any do n = n;
    end
  end
end^
set term ;^
)";

// What isql writes as the till would: its own session, marked so that the
// trigger leaves it alone, and a transaction that does not wait for a lock.
const char* const kTillWrites = "select rdb$set_context('USER_SESSION', 'ISQL', '1') from rdb$database;\n"
                                "commit;\n"
                                "set transaction no wait;\n"
                                "update PARAMETROS set NFCE_NUMERO = NFCE_NUMERO + 1;\n";

struct Run
{
    int exit = -1;
    QString err;
};

} // namespace

class TestCommitOutcome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void refusedImport();
    void refusedSaveFreesTheRow();
    void hungCommit_data();
    void hungCommit();

private:
    QProcessEnvironment environment() const;
    QString importFile(const QJsonObject& columns);
    QStringList copies() const
    {
        return QDir(m_home.filePath("dados/pdvconfig/copias")).entryList(QDir::Files, QDir::Name);
    }
    void setMode(const char* mode)
    {
        FirebirdTestDb::run(m_database, QStringLiteral("update MODO_COMMIT set MODO = '%1';").arg(mode));
    }
    int commitsWaiting() const
    {
        const QString out =
            FirebirdTestDb::run(m_database, "select 'esperando=' || count(*) from ESPERA_LOG;");
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("esperando=(\\d+)")).match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // Attachments other than isql's own: the program's, gone once the server
    // has ended whatever it left running.
    int otherAttachments() const
    {
        const QString out = FirebirdTestDb::run(
            m_database, "select 'outras=' || count(*) from MON$ATTACHMENTS "
                        "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0;");
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("outras=(\\d+)")).match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    QString m_program;
    QString m_database;
    QTemporaryDir m_home;
};

QProcessEnvironment TestCommitOutcome::environment() const
{
    return headlessEnvironment(m_home.path(), m_home.filePath("dados"));
}

void TestCommitOutcome::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
}

void TestCommitOutcome::init()
{
    // A switch stored out of range: a save always has something to write.
    m_database = FirebirdTestDb::createFile(
        FirebirdTestDb::terminalDatabaseFile(),
        FirebirdTestDb::sqlFile("terminal_schema.sql") + FirebirdTestDb::sqlFile("terminal_sample.sql") +
            "update PARAMETROS set WEB = 7;\ncommit;\n" + QString::fromUtf8(kCommitTriggers));
}

QString TestCommitOutcome::importFile(const QJsonObject& columns)
{
    return SettingsFileText::writeFileWith(m_home.filePath(QStringLiteral("importar.json")), columns);
}

// importar on a refused commit: exit 2, the row as it was, and the message
// says nothing was written.
void TestCommitOutcome::refusedImport()
{
    setMode("recusa");
    const QString path = importFile({{"NFCE_PASTA_PDF", "E:\\recusado"}, {"WEB", 1}});
    const store::SettingsRow before = SettingsRows::read(m_database);
    QProcess program;
    program.setProcessEnvironment(environment());
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, {"importar", path});
    QVERIFY(program.waitForFinished(120000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(
        err.contains(QStringLiteral("pdvconfig: O banco de dados recusou a confirmação da gravação: nada foi "
                                    "gravado, e o registro ficou livre para os outros programas.\n")),
        qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("confirmação recusada pelo gatilho do teste")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("gravado, mas")), qPrintable(err));
    QCOMPARE(program.exitCode(), 2);
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
}

// Under the error box of a refused save, the till writes the row at once
// (no wait); once the database takes commits again, the next Salvar saves
// and keeps what the till wrote meanwhile.
void TestCommitOutcome::refusedSaveFreesTheRow()
{
    setMode("recusa");
    const qint64 numberBefore = SettingsRows::read(m_database).field("NFCE_NUMERO").asString().toLongLong();
    XSession x;
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    QProcess program;
    QProcessEnvironment env = x.environment();
    env.insert("XDG_DATA_HOME", m_home.filePath("dados"));
    program.setProcessEnvironment(env);
    program.start(m_program, {});
    QVERIFY(program.waitForStarted());
    const QString windowTitle = QStringLiteral("Velmora - NFCe");
    const QString boxTitle = QStringLiteral("pdvconfig");
    quint32 window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = x.findWindow(windowTitle)) != 0, 60000);
    x.pressAlt(window, 's');
    quint32 box = 0;
    QTRY_VERIFY_WITH_TIMEOUT((box = x.findWindow(boxTitle)) != 0, 60000);

    // The box is up: the till's write that does not wait goes through.
    try {
        FirebirdTestDb::run(m_database, QString::fromUtf8(kTillWrites));
    } catch (const std::runtime_error& e) {
        QFAIL(e.what());
    }
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(SettingsRows::read(m_database).field("WEB").asString(), QStringLiteral("7"));

    setMode("normal");
    x.pressKey(box, 0xff0d); // Return closes the box
    QTRY_COMPARE_WITH_TIMEOUT(x.findWindow(boxTitle), 0u, 30000);
    x.pressAlt(window, 's');
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const store::SettingsRow after = SettingsRows::read(m_database);
    QCOMPARE(after.field("WEB").asString(), QStringLiteral("1"));
    QCOMPARE(after.field("NFCE_NUMERO").asString().toLongLong(), numberBefore + 1);
}

// A commit the database never answers: SIGTERM ends the program within 5 s
// (the commit gate waits 3 s for an answer), with exit code 4, and the
// message names the copy taken before the write. Once the server finishes
// whatever it had, the row has all the changed columns or none.
void TestCommitOutcome::hungCommit_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("timeLimit"); // 0: ended by SIGTERM
    QTest::newRow("importar") << false << 0;
    QTest::newRow("Salvar in the window") << true << 0;
    QTest::newRow("importar --tempo-limite 6, no signal") << false << 6;
}

void TestCommitOutcome::hungCommit()
{
    QFETCH(bool, window);
    QFETCH(int, timeLimit);
    setMode("espera");
    const store::SettingsRow before = SettingsRows::read(m_database);
    const int copiesBefore = copies().size();
    auto door = std::make_unique<DbFixture::HeldTransaction>(m_database, "update PORTA set ID = ID");

    std::unique_ptr<XSession> x;
    QProcess program;
    if (window) {
        x = std::make_unique<XSession>();
        QVERIFY2(!x->display().isEmpty(), qPrintable(x->serverErrors()));
        QProcessEnvironment env = x->environment();
        env.insert("XDG_DATA_HOME", m_home.filePath("dados"));
        program.setProcessEnvironment(env);
        program.start(m_program, {});
        quint32 shown = 0;
        QTRY_VERIFY_WITH_TIMEOUT((shown = x->findWindow(QStringLiteral("Velmora - NFCe"))) != 0, 60000);
        x->pressAlt(shown, 's');
    } else {
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(m_home.path());
        QStringList arguments{"importar", importFile({{"NFCE_PASTA_PDF", "E:\\incerto"}, {"WEB", 1}})};
        if (timeLimit)
            arguments << "--tempo-limite" << QString::number(timeLimit);
        program.start(m_program, arguments);
    }
    QVERIFY(program.waitForStarted());
    // The commit is on the server, held by its trigger.
    QTRY_VERIFY_WITH_TIMEOUT(commitsWaiting() > 0, 60000);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(copies().size(), copiesBefore + 1);
    const QString copy = m_home.filePath("dados/pdvconfig/copias/") + copies().last();

    if (timeLimit) {
        // Ended by its own limit, counted from its start.
        QVERIFY2(program.waitForFinished(timeLimit * 1000), "still running past its time limit");
    } else {
        ::kill(pid_t(program.processId()), SIGTERM);
        // The bound the technician and a service manager are promised.
        QVERIFY2(program.waitForFinished(5000), "still running 5 s after SIGTERM");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("pdvconfig: resultado incerto: ")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("não se sabe se ")), qPrintable(err));
    if (timeLimit)
        QVERIFY2(err.contains(QStringLiteral("o tempo-limite de %1 s acabou enquanto").arg(timeLimit)),
                 qPrintable(err));
    QVERIFY2(err.contains(copy + u'\n'), qPrintable(err));
    QCOMPARE(program.exitCode(), 4);

    // The server goes on with what it had; the row ends whole either way.
    door.reset();
    QTRY_COMPARE_WITH_TIMEOUT(otherAttachments(), 0, 60000);
    const store::SettingsRow after = SettingsRows::read(m_database);
    const bool written = after.field("WEB").asString() == QLatin1String("1");
    if (window) {
        QVERIFY2(written || SettingsRows::differences(before, after).isEmpty(),
                 qPrintable(SettingsRows::differences(before, after)));
    } else {
        QCOMPARE(after.field("NFCE_PASTA_PDF").asString(),
                 written ? QStringLiteral("E:\\incerto") : before.field("NFCE_PASTA_PDF").asString());
        if (!written)
            QCOMPARE(SettingsRows::differences(before, after), QString());
    }
}

QTEST_GUILESS_MAIN(TestCommitOutcome)
#include "tst_commit_outcome.moc"
