// The journal of writes, as the chain's office reads it: a real rsyslog
// receives what the program sends to /dev/log, the path the C library's
// syslog() always uses. Where /dev/log is free, rsyslog listens there itself;
// where a system logger already owns it, the program runs in a mount namespace
// of its own in which the test's rsyslog socket is mounted over /dev/log.
//
// Each write (importar, a copy restored, Salvar in the window) leaves one
// entry: outcome, user, SUDO_USER, command, database, the names of the columns
// changed and the copy; never a value. Reading commands leave none.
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

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Run
{
    int exit = -1;
    qint64 pid = 0;
    QString out;
    QString err;
};

} // namespace

class TestWriteJournal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void importLeavesOneEntry();
    void readingCommandsLogNothing_data();
    void readingCommandsLogNothing();
    void refusedImportIsLogged();
    void windowSaveLeavesOneEntry();

private:
    Run run(const QStringList& arguments, const QProcessEnvironment& extra = {});
    QProcessEnvironment environment() const;
    // The program, as the test starts it: itself, or inside a mount namespace
    // that puts the test's logger at /dev/log.
    QStringList command(const QStringList& arguments) const;
    // The entries of process `pid`, once `count` of them are there (or the
    // wait is over).
    QStringList entriesOf(qint64 pid, int count = 1);
    QString importFile(const QString& name, const QJsonObject& columns);
    // One entry of the test's own, straight into the logger's socket.
    bool sendMark();

    QString m_program;
    QString m_database;
    QTemporaryDir m_dir;
    QProcess m_rsyslog;
    QString m_socket;
    bool m_namespace = false;
    int m_marks = 0; // sent by sendMark()
};

QProcessEnvironment TestWriteJournal::environment() const
{
    QProcessEnvironment env = headlessEnvironment(m_dir.path(), m_dir.filePath("dados"));
    env.insert("SUDO_USER", "tecnico");
    return env;
}

QStringList TestWriteJournal::command(const QStringList& arguments) const
{
    if (!m_namespace)
        return QStringList{m_program} + arguments;
    return QStringList{"unshare",
                       "--mount",
                       "--propagation",
                       "private",
                       "sh",
                       "-c",
                       "mount --bind \"$0\" /dev/log && exec \"$@\"",
                       m_socket,
                       m_program} +
           arguments;
}

void TestWriteJournal::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    m_database = FirebirdTestDb::createFile(
        FirebirdTestDb::terminalDatabaseFile(),
        FirebirdTestDb::sqlFile("terminal_schema.sql") + FirebirdTestDb::sqlFile("terminal_sample.sql") +
            "update PARAMETROS set WEB = 7, NFCE_TOKEN = 'token-que-nao-aparece';\n");

    QFileInfo devLog(QStringLiteral("/dev/log"));
    m_namespace = devLog.exists() || devLog.isSymLink();
    m_socket = m_namespace ? m_dir.filePath("log") : QStringLiteral("/dev/log");
    QFile config(m_dir.filePath("rsyslog.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("global(workDirectory=\"%1\")\n"
                                "module(load=\"imuxsock\" SysSock.Name=\"%2\" SysSock.Unlink=\"on\")\n"
                                "template(name=\"linha\" type=\"string\" "
                                "string=\"%programname%|%procid%|%syslogseverity-text%|%msg:2:$%\\n\")\n"
                                "if $programname == \"pdvconfig\" then {\n"
                                "  action(type=\"omfile\" file=\"%1/pdvconfig.log\" template=\"linha\")\n"
                                "}\n")
                     .arg(m_dir.path(), m_socket)
                     .toUtf8());
    config.close();
    m_rsyslog.setProcessChannelMode(QProcess::ForwardedChannels);
    m_rsyslog.start(QStringLiteral("rsyslogd"), {"-n", "-f", config.fileName(), "-i", m_dir.filePath("pid")});
    QVERIFY2(m_rsyslog.waitForStarted(), "rsyslogd (package rsyslog) did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_socket).exists(), 30000);
    struct stat info;
    QVERIFY(::stat(QFile::encodeName(m_socket).constData(), &info) == 0 && S_ISSOCK(info.st_mode));
}

void TestWriteJournal::cleanupTestCase()
{
    m_rsyslog.terminate();
    m_rsyslog.waitForFinished(30000);
    if (!m_namespace)
        QFile::remove(QStringLiteral("/dev/log")); // rsyslog unlinks it; a crash would not
}

Run TestWriteJournal::run(const QStringList& arguments, const QProcessEnvironment& extra)
{
    QProcess program;
    QProcessEnvironment env = environment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_dir.path());
    const QStringList line = command(arguments);
    program.start(line.first(), line.mid(1));
    if (!program.waitForStarted())
        return {};
    const qint64 pid = program.processId();
    program.closeWriteChannel();
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), pid, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

QStringList TestWriteJournal::entriesOf(qint64 pid, int count)
{
    QStringList entries;
    const auto read = [&] {
        entries.clear();
        QFile log(m_dir.filePath("pdvconfig.log"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (line.section(u'|', 1, 1) == QString::number(pid))
                entries << line;
        return int(entries.size());
    };
    // The caller compares what came; a short list shows what is missing.
    (void)QTest::qWaitFor([&] { return read() >= count; }, 20000);
    return entries;
}

bool TestWriteJournal::sendMark()
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_socket);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const QByteArray entry = QStringLiteral("<13>pdvconfig[%1]: marca").arg(::getpid()).toUtf8();
    const bool sent = ::sendto(fd, entry.constData(), size_t(entry.size()), 0,
                               reinterpret_cast<const sockaddr*>(&address), sizeof address) == entry.size();
    ::close(fd);
    if (sent)
        ++m_marks;
    return sent;
}

QString TestWriteJournal::importFile(const QString& name, const QJsonObject& columns)
{
    return SettingsFileText::writeFileWith(m_dir.filePath(name), columns);
}

// importar, then importar of the copy it left (the copy restored): one entry
// each, naming the columns and never a value, the secret's least of all.
void TestWriteJournal::importLeavesOneEntry()
{
    const QString path = importFile("diario.json", {{"NFCE_PASTA_PDF", "E:\\valor-que-nao-aparece"},
                                                    {"NFCE_TOKEN", "segredo-que-nao-aparece"}});
    const Run imported = run({"importar", path});
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    const QStringList copies =
        QDir(m_dir.filePath("dados/pdvconfig/copias")).entryList(QDir::Files, QDir::Name);
    QVERIFY(!copies.isEmpty());
    const QString copy = m_dir.filePath("dados/pdvconfig/copias/") + copies.last();
    const QStringList entries = entriesOf(imported.pid);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first(),
             QStringLiteral("pdvconfig|%1|notice|resultado=gravado usuario=\"root\" sudo_user=\"tecnico\" "
                            "comando=\"importar %2\" banco=\"Firebird "
                            "localhost:C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB\" "
                            "colunas=\"NFCE_PASTA_PDF,NFCE_TOKEN\" copia=\"%3\"")
                 .arg(imported.pid)
                 .arg(path, copy));

    const Run restored = run({"importar", copy});
    QVERIFY2(restored.exit == 0, qPrintable(restored.err));
    const QStringList again = entriesOf(restored.pid);
    QCOMPARE(again.size(), 1);
    QVERIFY2(again.first().contains(QStringLiteral("resultado=gravado ")), qPrintable(again.first()));
    QVERIFY2(again.first().contains(QStringLiteral("colunas=\"NFCE_PASTA_PDF,NFCE_TOKEN\"")),
             qPrintable(again.first()));

    QFile log(m_dir.filePath("pdvconfig.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray all = log.readAll();
    for (const char* value : {"valor-que-nao-aparece", "segredo-que-nao-aparece", "token-que-nao-aparece"})
        QVERIFY2(!all.contains(value), value);
}

void TestWriteJournal::readingCommandsLogNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit");
    QTest::newRow("exportar") << QStringList{"exportar", "lido.json"} << 0;
    QTest::newRow("comparar") << QStringList{"comparar", "lido.json"} << 0;
    QTest::newRow("conferir") << QStringList{"conferir"} << -2; // its own codes
    QTest::newRow("importar with nothing to change") << QStringList{"importar", "lido.json"} << 0;
}

void TestWriteJournal::readingCommandsLogNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit);
    const Run result = run(arguments);
    if (exit >= 0)
        QVERIFY2(result.exit == exit, qPrintable(result.out + result.err));
    else
        QVERIFY2(result.exit >= 0, qPrintable(result.err));
    // A mark sent after the program ended: once rsyslog has written it, it
    // has read everything the program sent before on the same socket.
    QVERIFY(sendMark());
    QCOMPARE(entriesOf(::getpid(), m_marks).size(), m_marks);
    QCOMPARE(entriesOf(result.pid, 0), QStringList());
}

void TestWriteJournal::refusedImportIsLogged()
{
    // Refuses the commit of a transaction that wrote PARAMETROS.
    FirebirdTestDb::run(m_database,
                        "create exception E_RECUSA 'recusada';\n"
                        "set term ^;\n"
                        "create trigger MARCA for PARAMETROS after update as\n"
                        "declare x integer;\n"
                        "begin\n"
                        "  x = rdb$set_context('USER_TRANSACTION', 'ESCREVEU', '1');\n"
                        "end^\n"
                        "create trigger RECUSA on transaction commit as\n"
                        "begin\n"
                        "  if (rdb$get_context('USER_TRANSACTION', 'ESCREVEU') is not null) then\n"
                        "    exception E_RECUSA;\n"
                        "end^\n"
                        "set term ;^\n");
    const Run refused = run({"importar", importFile("recusa.json", {{"NFCE_PASTA_PDF", "E:\\recusa"}})});
    FirebirdTestDb::run(m_database, "drop trigger RECUSA;\ndrop trigger MARCA;\ndrop exception E_RECUSA;\n");
    QCOMPARE(refused.exit, 2);
    const QStringList entries = entriesOf(refused.pid);
    QCOMPARE(entries.size(), 1);
    QVERIFY2(entries.first().startsWith(
                 QStringLiteral("pdvconfig|%1|warning|resultado=recusado ").arg(refused.pid)),
             qPrintable(entries.first()));
    QVERIFY2(entries.first().contains(QStringLiteral("colunas=\"NFCE_PASTA_PDF\"")),
             qPrintable(entries.first()));
}

// Salvar in a real window: one entry, the column the save changed.
void TestWriteJournal::windowSaveLeavesOneEntry()
{
    FirebirdTestDb::run(m_database, "update PARAMETROS set WEB = 7;");
    XSession x;
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    QProcess program;
    QProcessEnvironment env = x.environment();
    env.insert("XDG_DATA_HOME", m_dir.filePath("dados"));
    env.insert("SUDO_USER", "tecnico");
    program.setProcessEnvironment(env);
    const QStringList line = command({});
    program.start(line.first(), line.mid(1));
    QVERIFY(program.waitForStarted());
    quint32 window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = x.findWindow(QStringLiteral("Velmora - NFCe"))) != 0, 60000);
    const qint64 pid = program.processId();
    x.pressAlt(window, 's');
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList entries = entriesOf(pid);
    QCOMPARE(entries.size(), 1);
    QVERIFY2(entries.first().contains(
                 QStringLiteral("|notice|resultado=gravado usuario=\"root\" sudo_user=\"tecnico\" "
                                "comando=\"janela (Salvar)\" ")),
             qPrintable(entries.first()));
    const QString columns = entries.first().section(QStringLiteral(" colunas=\""), 1).section(u'"', 0, 0);
    QVERIFY2(columns.split(u',').contains(QStringLiteral("WEB")), qPrintable(entries.first()));
}

QTEST_GUILESS_MAIN(TestWriteJournal)
#include "tst_write_journal.moc"
