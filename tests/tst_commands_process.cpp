// The program's commands as a technician runs them over ssh: the real program
// as a process with no display at all, on the terminal database at its fixed
// path (the server's alias), with its own connection chain. Also the line it
// prints instead of a window when there is no display.
#include "app/WindowDisplay.h"
#include "cli/Version.h"
#include "store/SettingsFile.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/Headless.h"
#include "support/SettingsRows.h"

#include <QDir>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Result of one run of the program. run() returns it default-built, with exit -1 and both texts
// empty, when the program does not start, does not finish within the time limit or ends by a
// signal it does not handle, so any check on a real exit code fails.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

// Gives the permission bits, including setuid, setgid and sticky, of the path after following
// symbolic links. It gives -1 when stat fails, so a file that was never made can never compare
// equal to 0600.
int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A pipe whose buffer is full: whoever writes into it waits until it is read.
struct FullPipe
{
    // Both ends are -1 until pipe2 succeeds. If it fails they stay -1, which callers check on the
    // write end before using it.
    int fds[2] = {-1, -1};
    FullPipe()
    {
        // Both ends are close-on-exec. A child gets the write end only through a dup2, and the new
        // descriptor dup2 makes does not carry that flag.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        // Non-blocking writes of 4096-byte blocks go in until write returns -1 (EAGAIN) on the
        // full buffer. Clearing O_NONBLOCK afterwards makes the next writer wait instead of
        // failing.
        const QByteArray block(4096, 'x');
        while (::write(fds[1], block.constData(), size_t(block.size())) > 0) {
        }
        ::fcntl(fds[1], F_SETFL, 0); // the description is shared: the child's writes block
    }
    // The read end stays open until the pipe is destroyed. While the pipe lives, a writer blocks
    // rather than getting EPIPE.
    ~FullPipe()
    {
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
};

} // namespace

// Each slot starts the built program as a separate process. All slots share one temporary home,
// one database file and one copies folder, so copies and stored values build up from slot to slot.
// For that reason the checks count copies relative to a count taken just before, and compare rows
// against a snapshot.
class TestCommandsProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void helpAndVersion();
    void noDisplayNoWindow();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void exportToOutputAndFile();
    void compareImportAndUndo();
    void serverUnderAnotherName_data();
    void serverUnderAnotherName();
    void signalEndsAWaitingImport_data();
    void signalEndsAWaitingImport();
    void writtenThenTheOutputFails_data();
    void writtenThenTheOutputFails();
    void signalAfterTheCommit_data();
    void signalAfterTheCommit();
    void exportIntoANodeNotOurs_data();
    void exportIntoANodeNotOurs();
    void signalWhileAFileIsWritten_data();
    void signalWhileAFileIsWritten();
    void exportIntoADescriptorOfItsOwn_data();
    void exportIntoADescriptorOfItsOwn();
    void templateDefinitionsRefusalsQuiet();

private:
    // inChild runs in the forked child just before exec, through
    // QProcess::setChildProcessModifier. The tests use it to rearrange the child's standard output
    // and other descriptors.
    Run run(const QStringList& arguments, const QByteArray& input = {},
            const std::function<void()>& inChild = {});
    // A file that changes NFCE_PASTA_PDF to `folder`, so that importing it commits.
    QString fileSetting(const QString& folder);
    // Reads the row straight from the database file, not through the program, so it shows what
    // really got committed.
    QString storedFolder() const { return SettingsRows::read(m_database).field("NFCE_PASTA_PDF").asString(); }
    QProcessEnvironment environment() const;
    // Lists the backup copies sorted by name, or gives an empty list while the folder does not
    // exist. The tests take last() as the copy the latest import made.
    QStringList copies() const
    {
        return QDir(m_home.filePath("dados/pdvconfig/copias")).entryList(QDir::Files, QDir::Name);
    }

    // Path of the built program under PDV_BUILD_DIR.
    QString m_program;
    // Path of the database file that the server's alias points at.
    QString m_database;
    // Home and working directory of every run. It is removed when the test object goes away.
    QTemporaryDir m_home;
};

// Starts the program with the headless environment in m_home. It writes input to standard input
// and then closes it, so a command reading "-" sees end of file even when input is empty. It waits
// up to 120 s. A crash or an unhandled signal counts as a failed run, so the tests that send
// signals also prove the program exits normally.
Run TestCommandsProcess::run(const QStringList& arguments, const QByteArray& input,
                             const std::function<void()>& inChild)
{
    QProcess program;
    if (inChild)
        program.setChildProcessModifier(inChild);
    program.setProcessEnvironment(environment());
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, arguments);
    if (!program.waitForStarted())
        return {};
    program.write(input);
    program.closeWriteChannel();
    // On a time-out the QProcess destructor kills the child, so a hung program does not outlive
    // the test.
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

QProcessEnvironment TestCommandsProcess::environment() const
{
    // The data folder sits under the home, which is why the copies appear at
    // dados/pdvconfig/copias.
    return headlessEnvironment(m_home.path(), m_home.filePath("dados"));
}

// Runs once before all slots. If PDV_BUILD_DIR is unset, the path becomes "/pdvconfig" and the
// check fails, printing that path.
void TestCommandsProcess::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    // The server's alias maps the terminal's fixed database path to this file.
    m_database = FirebirdTestDb::createFile(FirebirdTestDb::terminalDatabaseFile(),
                                            FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                FirebirdTestDb::sqlFile("terminal_sample.sql"));
}

void TestCommandsProcess::helpAndVersion()
{
    // Help goes to standard output with exit 0 and nothing on standard error. Each listed command
    // and option must be named in it.
    const Run help = run({"--help"});
    QCOMPARE(help.exit, 0);
    QVERIFY2(help.out.startsWith("Uso: pdvconfig [COMANDO [ARGUMENTO]] [OPÇÕES]\n"), qPrintable(help.out));
    for (const char* command :
         {"exportar ARQUIVO", "comparar ARQUIVO", "importar ARQUIVO", "--servidor HOST", "--modo MODO"})
        QVERIFY2(help.out.contains(QLatin1String(command)), command);
    QCOMPARE(help.err, QString());

    const Run version = run({"--version"});
    QCOMPARE(version.exit, 0);
    // The exact line, trailing newline included, built from the version macro compiled into the
    // test.
    QCOMPARE(version.out, QStringLiteral("pdvconfig " PDVCONFIG_VERSION "\n"));
}

void TestCommandsProcess::noDisplayNoWindow()
{
    // With no command the program would open its window. With no display it exits 2 and prints
    // only the line from noDisplayMessage, nothing on standard output.
    const Run window = run({});
    QCOMPARE(window.exit, 2);
    QCOMPARE(window.out, QString());
    QCOMPARE(window.err, noDisplayMessage() + u'\n');
}

void TestCommandsProcess::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Every row expects exit 2, an empty standard output and exactly this one line on standard
    // error.
    QTest::newRow("unknown command") << QStringList{"exporta", "x.json"}
                                     << "pdvconfig: Comando desconhecido: exporta. Veja pdvconfig --help.\n";
    QTest::newRow("no file") << QStringList{"exportar"}
                             << "pdvconfig: Falta o ARQUIVO depois de exportar. Veja pdvconfig --help.\n";
    // The command and file are valid here, so it is the option that the parse rejects.
    QTest::newRow("unknown option") << QStringList{"exportar", "-", "--host", "caixa1"}
                                    << "pdvconfig: Opção desconhecida: --host. Veja pdvconfig --help.\n";
    QTest::newRow("no server name") << QStringList{"exportar", "-", "--servidor"}
                                    << "pdvconfig: Falta HOST depois de --servidor. Veja pdvconfig --help.\n";
}

void TestCommandsProcess::wrongCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.exit, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, message);
}

void TestCommandsProcess::exportToOutputAndFile()
{
    // "-" as the file sends the JSON to standard output.
    const Run exported = run({"exportar", "-"});
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    // The database that answered, before anything else: the chain ended on
    // Firebird at the terminal's fixed path.
    QCOMPARE(exported.err, QStringLiteral("pdvconfig: banco do terminal: Firebird em localhost (porta 3050), "
                                          "banco C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB\n"));
    const QJsonObject file = QJsonDocument::fromJson(exported.out.toUtf8()).object();
    QCOMPARE(file.value("formato").toString(), QStringLiteral("pdvconfig-parametros/1"));
    QCOMPARE(file.value("origem").toObject().value("modo").toString(), QStringLiteral("Firebird"));
    // Both counts come from the sample rows loaded in initTestCase.
    QCOMPARE(file.value("colunas").toObject().size(), 91);
    QCOMPARE(file.value("colunas").toObject().value("NFCE_NUMERO").toInteger(), 1523);

    // Removed first so the mode checked below belongs to a file this run created.
    QFile::remove(m_home.filePath("loja.json"));
    const Run named = run({"exportar", "loja.json"});
    QCOMPARE(named.exit, 0);
    QCOMPARE(named.out, QStringLiteral("Parâmetros exportados para loja.json.\n"));
    // Owner-only mode.
    QCOMPARE(modeOf(m_home.filePath("loja.json")), 0600);
    QFile written(m_home.filePath("loja.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The same file as on standard output, byte for byte, but for the time of
    // each export.
    const QRegularExpression time(QStringLiteral("\"exportado_em\": \"[^\"\\n]+\""));
    QString toFile = QString::fromUtf8(written.readAll());
    QString toOutput = exported.out;
    QCOMPARE(toFile.count(time), 1);
    QCOMPARE(toOutput.count(time), 1);
    toFile.replace(time, QStringLiteral("\"exportado_em\": \"\""));
    toOutput.replace(time, QStringLiteral("\"exportado_em\": \"\""));
    QCOMPARE(toFile, toOutput);
}

void TestCommandsProcess::compareImportAndUndo()
{
    // Snapshot of the whole row, used to check that the undo restores every column.
    const store::SettingsRow before = SettingsRows::read(m_database);
    const Run exported = run({"exportar", "loja.json"});
    QCOMPARE(exported.exit, 0);
    // Comparing a file against the database it came from gives exit 0, meaning no differences.
    Run compared = run({"comparar", "loja.json"});
    QCOMPARE(compared.exit, 0);

    QFile saved(m_home.filePath("loja.json"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject file = QJsonDocument::fromJson(saved.readAll()).object();
    QJsonObject columns = file.value("colunas").toObject();
    // The old value is formatted with the same store::jsonLiteral the program uses, so the
    // expected line matches its quoting. For example, D:\PDF appears as "D:\\PDF", as in the
    // expected text below.
    const QString folder =
        QString::fromUtf8(store::jsonLiteral(db::Value(columns.value("NFCE_PASTA_PDF").toString())));
    columns.insert("NFCE_PASTA_PDF", QStringLiteral("D:\\PDF"));
    columns.remove("COD_CAIXA"); // the till's own number stays the till's
    QJsonObject changed = file;
    changed.insert("colunas", columns);
    const QByteArray changedFile = QJsonDocument(changed).toJson();

    // File read from standard input. Exit 1 means differences were found, one line each as
    // "column: old → new". Comparing makes no copy.
    compared = run({"comparar", "-"}, changedFile);
    QCOMPARE(compared.exit, 1);
    QCOMPARE(compared.out, QStringLiteral("NFCE_PASTA_PDF: %1 → \"D:\\\\PDF\"\n").arg(folder));
    QCOMPARE(copies(), QStringList());

    // The import prints the same change line and then the path of the copy of the row it replaced,
    // and that copy is the only file in the folder.
    const Run imported = run({"importar", "-"}, changedFile);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(copies().size(), 1);
    const QString copy = m_home.filePath("dados/pdvconfig/copias/") + copies().first();
    QCOMPARE(imported.out,
             QStringLiteral("NFCE_PASTA_PDF: %1 → \"D:\\\\PDF\"\nCópia do que havia antes: %2\n")
                 .arg(folder, copy));
    // The copy is owner-only, and so is its folder.
    QCOMPARE(modeOf(copy), 0600);
    QCOMPARE(modeOf(m_home.filePath("dados/pdvconfig/copias")), 0700);
    QCOMPARE(SettingsRows::read(m_database).field("NFCE_PASTA_PDF").value(),
             db::Value(QStringLiteral("D:\\PDF")));

    // Undo: import the copy.
    const Run undone = run({"importar", copy});
    // The copy is itself an importable file. Importing it brings every column back to the
    // snapshot.
    QVERIFY2(undone.exit == 0, qPrintable(undone.err));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
    // After the undo, the earlier export matches the database again.
    compared = run({"comparar", "loja.json"});
    QCOMPARE(compared.exit, 0);
}

void TestCommandsProcess::serverUnderAnotherName_data()
{
    QTest::addColumn<QString>("server");
    // Both rows reach the same local server under a name other than the default. The export has to
    // succeed and record the name as given.
    QTest::newRow("loopback address") << QStringLiteral("127.0.0.1");
    // Depends on the machine's own host name resolving to itself.
    QTest::newRow("this machine's name") << QHostInfo::localHostName();
}

void TestCommandsProcess::serverUnderAnotherName()
{
    QFETCH(QString, server);
    const Run exported = run({"exportar", "-", "--servidor", server});
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    const QJsonObject origin =
        QJsonDocument::fromJson(exported.out.toUtf8()).object().value("origem").toObject();
    QCOMPARE(origin.value("servidor").toString(), server);
    QCOMPARE(origin.value("modo").toString(), QStringLiteral("Firebird"));
}

// A signal ends a command at once, even while its write waits for a row that
// another program holds, and the write it interrupted leaves nothing behind.
void TestCommandsProcess::signalEndsAWaitingImport_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "SIGHUP";
}

void TestCommandsProcess::signalEndsAWaitingImport()
{
    QFETCH(int, signal);
    QFETCH(QString, name);
    // Exports, then edits one column in the file, so the import that follows has a real write to
    // do.
    const Run exported = run({"exportar", "sinal.json"});
    QCOMPARE(exported.exit, 0);
    QFile saved(m_home.filePath("sinal.json"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QJsonObject file = QJsonDocument::fromJson(saved.readAll()).object();
    QJsonObject columns = file.value("colunas").toObject();
    columns.insert("NFCE_PASTA_PDF", QStringLiteral("E:\\sinal"));
    file.insert("colunas", columns);
    saved.close();
    QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write(QJsonDocument(file).toJson());
    saved.close();
    // Snapshot and copy count taken before the import starts.
    const store::SettingsRow before = SettingsRows::read(m_database);
    const int copiesBefore = copies().size();

    QProcess program;
    {
        // Another transaction updates the PARAMETROS row and keeps it locked until the end of this
        // block. The program is killed and checked inside the block, and the row is compared only
        // after the block ends.
        DbFixture::HeldTransaction other(m_database, "update PARAMETROS set WEB = WEB;");
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(m_home.path());
        program.start(m_program, {"importar", "sinal.json"});
        QVERIFY(program.waitForStarted());
        // The import waits for the row at its locked read, before its copy: the
        // signal comes while the server shows that statement waiting.
        QTRY_COMPARE_WITH_TIMEOUT(FirebirdTestDb::runningStatementsOn(m_database, "PARAMETROS"), 1, 20000);
        QCOMPARE(program.state(), QProcess::Running);
        // No copy yet: the copy comes after the locked read, so the wait happens before it.
        QCOMPARE(copies().size(), copiesBefore);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        // Ended by the signal, not by the lock's time-out: the other program
        // still holds the row here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Exit 2 means interrupted with nothing committed. Standard error names the signal by the
        // row's name.
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("pdvconfig: banco do terminal: Firebird em localhost (porta 3050), banco "
                                "C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB\n"
                                "pdvconfig: interrompido pelo sinal %1; uma gravação que não chegou a ser "
                                "confirmada não ficou no banco.\n")
                     .arg(name));
    }
    // Nothing from the interrupted import reached the row.
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
}

// Writes pasta.json, overwriting it on every call, with only the format and one column. The string
// is escaped by QJsonDocument: for F:\x the compact text {"v":"F:\\x"} loses its first 5
// characters {"v": and its final }, leaving "F:\\x". Returns an empty path if the file cannot be
// opened.
QString TestCommandsProcess::fileSetting(const QString& folder)
{
    const QString path = m_home.filePath(QStringLiteral("pasta.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("{\"formato\": \"pdvconfig-parametros/1\", \"colunas\": {\"NFCE_PASTA_PDF\": " +
               QJsonDocument(QJsonObject{{"v", folder}}).toJson(QJsonDocument::Compact).mid(5).chopped(1) +
               "}}");
    return path;
}

// Once the import has committed, a standard output that cannot be written
// still leaves the write in the database: exit 3, "gravado, mas", and where the
// copy of the row as it was went.
void TestCommandsProcess::writtenThenTheOutputFails_data()
{
    // how selects what the child's standard output becomes. reason is the wording the program must
    // give for it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full (>/dev/full)") << "full"
                                       << "o disco está cheio";
    QTest::newRow("closed (>&-)") << "closed"
                                  << "a saída está fechada";
    QTest::newRow("a pipe nobody reads any more") << "broken"
                                                  << "quem lia a saída fechou o canal";
}

void TestCommandsProcess::writtenThenTheOutputFails()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    // A value unique to each row, so every import changes the column even after an earlier row
    // stored its own folder.
    const QString folder = QStringLiteral("F:\\saida-%1").arg(how);
    const QString path = fileSetting(folder);
    // Only the write end is kept. The child gets it as descriptor 1 through dup2, which drops the
    // close-on-exec flag.
    int reader[2] = {-1, -1};
    QVERIFY(::pipe2(reader, O_CLOEXEC) == 0);
    ::close(reader[0]); // nobody reads: a write gets EPIPE
    const int brokenPipe = reader[1];
    const int copiesBefore = copies().size();
    // In the child, /dev/full fails every write with ENOSPC, a closed descriptor 1 fails with
    // EBADF, and the pipe with no reader fails with EPIPE. The commit happens before the program
    // writes its output, so all three fail afterwards.
    const Run imported = run({"importar", path}, {}, [how, brokenPipe] {
        if (how == QLatin1String("full")) {
            const int fd = ::open("/dev/full", O_WRONLY);
            ::dup2(fd, 1);
        } else if (how == QLatin1String("closed")) {
            ::close(1);
        } else {
            ::dup2(brokenPipe, 1);
        }
    });
    ::close(brokenPipe);
    // The value is stored and one new copy exists even though the output failed.
    QCOMPARE(storedFolder(), folder);
    QCOMPARE(copies().size(), copiesBefore + 1);
    const QString copy = m_home.filePath("dados/pdvconfig/copias/") + copies().last();
    QCOMPARE(imported.err,
             QStringLiteral("pdvconfig: banco do terminal: Firebird em localhost (porta 3050), banco "
                            "C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB\n"
                            "pdvconfig: gravado, mas não foi possível escrever a saída: %1.\n"
                            "pdvconfig: cópia do que havia antes: %2\n")
                 .arg(reason, copy));
    // Exit 3 means written but the command did not finish cleanly. Standard error still gives the
    // path of the copy.
    QCOMPARE(imported.exit, 3);
}

// A signal that arrives after the commit (here while the program waits to
// print what it changed) ends it, and says the write stayed.
void TestCommandsProcess::signalAfterTheCommit_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "SIGHUP";
}

void TestCommandsProcess::signalAfterTheCommit()
{
    QFETCH(int, signal);
    QFETCH(QString, name);
    const QString folder = QStringLiteral("G:\\depois-%1").arg(name);
    const QString path = fileSetting(folder);
    const int copiesBefore = copies().size();
    // Its read end stays open in the test and is never read. The program's first write to standard
    // output, which comes after the commit, therefore blocks.
    FullPipe output;
    QVERIFY(output.fds[1] >= 0);
    const int stdoutFd = output.fds[1];
    QProcess program;
    program.setProcessEnvironment(environment());
    program.setWorkingDirectory(m_home.path());
    // The child's descriptor 1 becomes the full pipe's write end. Descriptors 0 and 2 stay with
    // QProcess, so standard error can still be read.
    program.setChildProcessModifier([stdoutFd] { ::dup2(stdoutFd, 1); });
    program.start(m_program, {"importar", path});
    QVERIFY(program.waitForStarted());
    // Committed, and stuck printing the changes into the full pipe.
    QTRY_COMPARE_WITH_TIMEOUT(storedFolder(), folder, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copies().size(), copiesBefore + 1);
    const QString copy = m_home.filePath("dados/pdvconfig/copias/") + copies().last();
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("pdvconfig: banco do terminal: Firebird em localhost (porta 3050), banco "
                            "C:\\Vadudidore\\PDV\\BD\\DATPDV.FDB\n"
                            "pdvconfig: gravado, mas interrompido pelo sinal %1 antes do fim do comando.\n"
                            "pdvconfig: cópia do que havia antes: %2\n")
                 .arg(name, copy));
    // Exit 3 again, now with the wording for a signal after the commit.
    QCOMPARE(program.exitCode(), 3);
}

// exportar into what is not a regular file writes into it and leaves it what
// it was: never renamed over, removed or given another mode.
void TestCommandsProcess::exportIntoANodeNotOurs_data()
{
    // Every row makes the same FIFO and device node, and reads the result back from the FIFO or
    // from descriptor 7.
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symbolic link to a FIFO") << "link-to-fifo";
    QTest::newRow("character device like /dev/null") << "device";
    QTest::newRow("symbolic link to /dev/stdout") << "link-to-stdout";
    QTest::newRow("/dev/fd/N") << "fd";
}

void TestCommandsProcess::exportIntoANodeNotOurs()
{
    QFETCH(QString, kind);
    // A folder of its own, so the entry count at the end sees only what this slot made.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath("fila");
    const QString device = dir.filePath("nulo");
    const QString link = dir.filePath("atalho");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    // Major 1, minor 3 is the /dev/null device on Linux, so the export's bytes are discarded.
    // Without root, mknod fails and so does the row.
    QVERIFY2(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0,
             "making a character device needs root");
    QVERIFY(::chmod(QFile::encodeName(device).constData(), 0666) == 0); // past the umask
    // The default covers "fifo" and "device". The branches below override it for links and for
    // /dev/fd/7.
    QString target = kind == QLatin1String("fifo") ? fifo : device;
    if (kind == QLatin1String("link-to-fifo")) {
        QVERIFY(QFile::link(fifo, link));
        target = link;
    } else if (kind == QLatin1String("link-to-stdout")) {
        QVERIFY(QFile::link("/dev/stdout", link));
        target = link;
    } else if (kind == QLatin1String("fd")) {
        target = QStringLiteral("/dev/fd/7");
    }
    // The FIFO's reader, there before the writer; and a pipe as descriptor 7.
    const int fifoReader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fifoReader >= 0);
    int seven[2];
    // Every row gives the child this pipe's writer as descriptor 7, whatever the target is.
    QVERIFY(::pipe2(seven, O_CLOEXEC) == 0);
    const int sevenWriter = seven[1];
    // Otherwise dup2 puts a copy at 7 that has no close-on-exec flag, so the program inherits it.
    const Run exported = run({"exportar", target}, {}, [sevenWriter] {
        if (sevenWriter == 7)
            ::fcntl(7, F_SETFD, 0); // dup2 onto itself would leave it closing at exec
        else
            ::dup2(sevenWriter, 7);
    });
    ::close(seven[1]);
    QByteArray written;
    // FIFO rows read the FIFO. The rest read the pipe, which stays empty unless the target was
    // /dev/fd/7.
    const int from = kind.contains(QLatin1String("fifo")) ? fifoReader : seven[0];
    char buffer[65536];
    // Reads until end of file: once the program has ended there is no writer left, and read
    // returns 0 after the buffered data.
    for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) > 0;)
        written.append(buffer, qsizetype(n));
    ::close(fifoReader);
    ::close(seven[0]);
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));

    if (kind == QLatin1String("link-to-stdout")) {
        // The link led to the program's own standard output, so the file is what QProcess
        // captured.
        written = exported.out.toUtf8(); // the file itself, with no line after it
    } else {
        QCOMPARE(exported.out, QStringLiteral("Parâmetros exportados para %1.\n").arg(target));
    }
    // Bytes written to the device are gone, so only its node is checked below.
    if (kind != QLatin1String("device")) {
        QCOMPARE(QJsonDocument::fromJson(written).object().value("colunas").toObject().size(), 91);
    }
    // Each node keeps its type, its device numbers and its mode. Replacing it by renaming a file
    // over it, or changing its mode, would fail here.
    struct stat info;
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &info) == 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QCOMPARE(int(info.st_mode & 07777), 0644);
    QVERIFY(::lstat(QFile::encodeName(device).constData(), &info) == 0);
    QVERIFY(S_ISCHR(info.st_mode));
    QCOMPARE(info.st_rdev, makedev(1, 3));
    QCOMPARE(int(info.st_mode & 07777), 0666);
    // The test runs only when the row made a link, resolving or not, and requires that it is still
    // a link rather than a regular file put in its place.
    if (QFileInfo::exists(link) || QFileInfo(link).isSymLink())
        QVERIFY(QFileInfo(link).isSymLink());
    // Nothing else was made beside them: no temporary file, no copy.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             QFileInfo(link).isSymLink() ? 3 : 2);
    // And the machine's own /dev/null, looked at only, is what it always was.
    QVERIFY(::stat("/dev/null", &info) == 0);
    QVERIFY(S_ISCHR(info.st_mode));
}

// A file that holds the terminal's secrets is written under a hidden name,
// mode 0600, then renamed. A signal that ends the program while it writes
// one removes it: nothing half written stays behind, in the export's folder
// or the copies'. The hidden file's fsync never returns here (a library
// preloaded into the program), so that the signal comes while it is there.
void TestCommandsProcess::signalWhileAFileIsWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("exportar into a file") << "exportar";
    QTest::newRow("importar, the copy before the write") << "importar";
}

void TestCommandsProcess::signalWhileAFileIsWritten()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Made up front so the folder that hidden() polls exists in both rows.
    const QString copiesFolder = m_home.filePath("dados/pdvconfig/copias");
    QDir().mkpath(copiesFolder);
    // Where the hidden file appears: next to the export's target, or in the copies folder for an
    // import.
    const QString folder = command == QLatin1String("exportar") ? dir.path() : copiesFolder;
    // An import needs a file that changes a column, so that it reaches the copy it writes first.
    const QString argument = command == QLatin1String("exportar") ? dir.filePath("saida.json")
                                                                  : fileSetting(QStringLiteral("H:\\sinal"));
    const store::SettingsRow before = SettingsRows::read(m_database);
    const QStringList copiesBefore = copies();
    // Names starting with a dot need QDir::Hidden to be listed.
    const auto hidden = [&] { return QDir(folder).entryList({".*.tmp"}, QDir::Files | QDir::Hidden); };

    QProcess program;
    QProcessEnvironment env = environment();
    // LD_PRELOAD loads the library built with the tests into the program, without changing the
    // program.
    env.insert("LD_PRELOAD",
               qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/tests/libpdvholdfsync.so"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, {command, argument});
    QVERIFY(program.waitForStarted());
    // Polls for up to 60 s until exactly one hidden file exists, which is when the program is held
    // in fsync.
    QTRY_COMPARE_WITH_TIMEOUT(hidden().size(), 1, 60000);
    const pid_t child = pid_t(program.processId());
    // 0600 from its creation.
    QCOMPARE(modeOf(folder + u'/' + hidden().first()), 0600);

    // kill returns 0 when the signal was sent to the child.
    QCOMPARE(::kill(child, SIGTERM), 0);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // contains, not an exact match, because the line naming the database can come before it.
    QVERIFY2(
        err.contains(QStringLiteral("pdvconfig: interrompido pelo sinal SIGTERM; uma gravação que não chegou "
                                    "a ser confirmada não ficou no banco.\n")),
        qPrintable(err));
    QCOMPARE(program.exitCode(), 2);
    // The hidden file was removed. The export's target never appeared, the copies are as before
    // and the row is unchanged.
    QCOMPARE(hidden(), QStringList());
    QVERIFY(!QFileInfo::exists(dir.filePath("saida.json")));
    QCOMPARE(copies(), copiesBefore);
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
}

// /dev/fd/N names a descriptor the caller hands over. One the program opened
// itself (its database socket, its event loop's pipes) is refused, and
// nothing is written into it.
void TestCommandsProcess::exportIntoADescriptorOfItsOwn_data()
{
    QTest::addColumn<QString>("target");
    // One row for each descriptor from 3 to 9, plus the same kind of name under /proc/self/fd.
    for (int fd = 3; fd <= 9; ++fd)
        QTest::addRow("/dev/fd/%d", fd) << QStringLiteral("/dev/fd/%1").arg(fd);
    QTest::newRow("/proc/self/fd/5") << QStringLiteral("/proc/self/fd/5");
}

void TestCommandsProcess::exportIntoADescriptorOfItsOwn()
{
    QFETCH(QString, target);
    const store::SettingsRow before = SettingsRows::read(m_database);
    // Started with 0, 1 and 2 only: every other descriptor is the program's.
    const Run exported = run({"exportar", target}, {}, [] {
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
    });
    // The last part of the path is the descriptor number: "/proc/self/fd/5" gives "5".
    const QString fd = target.section(u'/', -1);
    // A refusal: exit 2, nothing on standard output, the reason at the end of standard error, and
    // the row unchanged.
    QCOMPARE(exported.exit, 2);
    QCOMPARE(exported.out, QString());
    QVERIFY2(
        exported.err.endsWith(
            QStringLiteral("pdvconfig: Não foi possível gravar %1: o descritor %2 não estava aberto quando o "
                           "programa começou; só um descritor recebido de quem o chamou pode ser a saída.\n")
                .arg(target, fd)),
        qPrintable(exported.err));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
}

// As the README has it: a template without the till's own values, imported
// with --definir; a value no control shows refused; -q says nothing.
void TestCommandsProcess::templateDefinitionsRefusalsQuiet()
{
    // --modelo writes a template marked "modelo". The checks below require that it has none of the
    // till's own columns.
    const Run exported = run({"exportar", "--modelo", "loja.json"});
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    QFile model(m_home.filePath("loja.json"));
    QVERIFY(model.open(QIODevice::ReadOnly));
    const QJsonObject file = QJsonDocument::fromJson(model.readAll()).object();
    QVERIFY(file.value("modelo").toBool());
    for (const char* own : {"NFCE_NUMERO", "NFCE_SERIE", "COD_CAIXA"})
        QVERIFY2(!file.value("colunas").toObject().contains(QLatin1String(own)), own);

    // Each --definir supplies a value for a column the template left out.
    const Run defined =
        run({"importar", "loja.json", "--definir", "NFCE_SERIE=7", "--definir", "COD_CAIXA=7"});
    QVERIFY2(defined.exit == 0, qPrintable(defined.err));
    // The first change line shows the series going from "1" to "7". Other lines may follow.
    QVERIFY2(defined.out.startsWith("NFCE_SERIE: \"1\" → \"7\"\n"), qPrintable(defined.out));
    const store::SettingsRow row = SettingsRows::read(m_database);
    QCOMPARE(row.field("NFCE_SERIE").value(), db::Value(QStringLiteral("7")));
    // COD_CAIXA is stored as an integer, NFCE_SERIE as a string.
    QCOMPARE(row.field("COD_CAIXA").value(), db::Value(qint64(7)));

    QFile sat(m_home.filePath("sat.json"));
    QVERIFY(sat.open(QIODevice::WriteOnly));
    // 9 is outside the accepted values -1, 0 and 1, so the import is refused with exit 2 before
    // any copy is made.
    sat.write("{\"formato\": \"pdvconfig-parametros/1\", \"colunas\": {\"NFCE_SAT\": 9}}");
    sat.close();
    const QStringList before = copies();
    const Run refused = run({"importar", "sat.json"});
    QCOMPARE(refused.exit, 2);
    QCOMPARE(refused.out, QString());
    QVERIFY2(
        refused.err.endsWith("pdvconfig: Coluna NFCE_SAT: 9 não é um valor que a janela mostre; os valores "
                             "aceitos são -1 (nenhum), 0 (NFCE), 1 (SAT).\n"),
        qPrintable(refused.err));
    QCOMPARE(copies(), before);

    // With -q, nothing is printed on either channel, not even the line naming the database, yet
    // the value is stored.
    const Run quiet = run({"importar", "-q", fileSetting(m_home.filePath("pdf-silencioso"))});
    QCOMPARE(quiet.exit, 0);
    QCOMPARE(quiet.out, QString());
    QCOMPARE(quiet.err, QString());
    QCOMPARE(storedFolder(), m_home.filePath("pdf-silencioso"));
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestCommandsProcess)
#include "tst_commands_process.moc"
