// The program's commands as a technician runs them over ssh: the real program
// as a process with no display at all, on the terminal database at its fixed
// path (the server's alias), with its own connection chain. Also the line it
// prints instead of a window when there is no display.
#include "app/Commands.h"
#include "app/Version.h"
#include "store/SettingsFile.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsRows.h"

#include <QDir>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

namespace {

struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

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

private:
    Run run(const QStringList& arguments, const QByteArray& input = {});
    QProcessEnvironment environment() const;
    QStringList copies() const
    {
        return QDir(m_home.filePath("dados/pdvconfig/copias")).entryList(QDir::Files, QDir::Name);
    }

    QString m_program;
    QString m_database;
    QTemporaryDir m_home;
};

Run TestCommandsProcess::run(const QStringList& arguments, const QByteArray& input)
{
    QProcess program;
    program.setProcessEnvironment(environment());
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, arguments);
    if (!program.waitForStarted())
        return {};
    program.write(input);
    program.closeWriteChannel();
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

QProcessEnvironment TestCommandsProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("HOME", m_home.path());
    env.insert("XDG_DATA_HOME", m_home.filePath("dados"));
    return env;
}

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
    const Run help = run({"--help"});
    QCOMPARE(help.exit, 0);
    QVERIFY2(help.out.startsWith("Uso: pdvconfig [COMANDO ARQUIVO] [--servidor HOST]\n"),
             qPrintable(help.out));
    for (const char* command :
         {"exportar ARQUIVO", "comparar ARQUIVO", "importar ARQUIVO", "--servidor HOST"})
        QVERIFY2(help.out.contains(QLatin1String(command)), command);
    QCOMPARE(help.err, QString());

    const Run version = run({"--version"});
    QCOMPARE(version.exit, 0);
    QCOMPARE(version.out, QStringLiteral("pdvconfig " PDVCONFIG_VERSION "\n"));
}

void TestCommandsProcess::noDisplayNoWindow()
{
    const Run window = run({});
    QCOMPARE(window.exit, 2);
    QCOMPARE(window.out, QString());
    QCOMPARE(window.err, noDisplayMessage() + u'\n');
}

void TestCommandsProcess::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << QStringList{"exporta", "x.json"}
                                     << "pdvconfig: Comando desconhecido: exporta. Veja pdvconfig --help.\n";
    QTest::newRow("no file") << QStringList{"exportar"}
                             << "pdvconfig: Falta o ARQUIVO depois de exportar. Veja pdvconfig --help.\n";
    QTest::newRow("unknown option") << QStringList{"exportar", "-", "--host", "caixa1"}
                                    << "pdvconfig: Opção desconhecida: --host. Veja pdvconfig --help.\n";
    QTest::newRow("no server name") << QStringList{"exportar", "-", "--servidor"}
                                    << "pdvconfig: Falta o nome do servidor depois de --servidor. Veja "
                                       "pdvconfig --help.\n";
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
    const Run exported = run({"exportar", "-"});
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    QCOMPARE(exported.err, QString());
    const QJsonObject file = QJsonDocument::fromJson(exported.out.toUtf8()).object();
    QCOMPARE(file.value("formato").toString(), QStringLiteral("pdvconfig-parametros/1"));
    QCOMPARE(file.value("origem").toObject().value("modo").toString(), QStringLiteral("Firebird"));
    QCOMPARE(file.value("colunas").toObject().size(), 91);
    QCOMPARE(file.value("colunas").toObject().value("NFCE_NUMERO").toInteger(), 1523);

    QFile::remove(m_home.filePath("loja.json"));
    const Run named = run({"exportar", "loja.json"});
    QCOMPARE(named.exit, 0);
    QCOMPARE(named.out, QStringLiteral("Parâmetros exportados para loja.json.\n"));
    QCOMPARE(modeOf(m_home.filePath("loja.json")), 0600);
    QFile written(m_home.filePath("loja.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().right(400), exported.out.toUtf8().right(400)); // the same row
}

void TestCommandsProcess::compareImportAndUndo()
{
    const store::SettingsRow before = SettingsRows::read(m_database);
    const Run exported = run({"exportar", "loja.json"});
    QCOMPARE(exported.exit, 0);
    Run compared = run({"comparar", "loja.json"});
    QCOMPARE(compared.exit, 0);

    QFile saved(m_home.filePath("loja.json"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject file = QJsonDocument::fromJson(saved.readAll()).object();
    QJsonObject columns = file.value("colunas").toObject();
    const QString folder =
        QString::fromUtf8(store::jsonLiteral(db::Value(columns.value("NFCE_PASTA_PDF").toString())));
    columns.insert("NFCE_PASTA_PDF", QStringLiteral("D:\\PDF"));
    columns.remove("COD_CAIXA"); // the till's own number stays the till's
    QJsonObject changed = file;
    changed.insert("colunas", columns);
    const QByteArray changedFile = QJsonDocument(changed).toJson();

    compared = run({"comparar", "-"}, changedFile);
    QCOMPARE(compared.exit, 1);
    QCOMPARE(compared.out, QStringLiteral("NFCE_PASTA_PDF: %1 → \"D:\\\\PDF\"\n").arg(folder));
    QCOMPARE(copies(), QStringList());

    const Run imported = run({"importar", "-"}, changedFile);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(copies().size(), 1);
    const QString copy = m_home.filePath("dados/pdvconfig/copias/") + copies().first();
    QCOMPARE(imported.out,
             QStringLiteral("NFCE_PASTA_PDF: %1 → \"D:\\\\PDF\"\nCópia do que havia antes: %2\n")
                 .arg(folder, copy));
    QCOMPARE(modeOf(copy), 0600);
    QCOMPARE(modeOf(m_home.filePath("dados/pdvconfig/copias")), 0700);
    QCOMPARE(SettingsRows::read(m_database).field("NFCE_PASTA_PDF").value(),
             db::Value(QStringLiteral("D:\\PDF")));

    // Undo: import the copy.
    const Run undone = run({"importar", copy});
    QVERIFY2(undone.exit == 0, qPrintable(undone.err));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
    compared = run({"comparar", "loja.json"});
    QCOMPARE(compared.exit, 0);
}

void TestCommandsProcess::serverUnderAnotherName_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("loopback address") << QStringLiteral("127.0.0.1");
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
    const store::SettingsRow before = SettingsRows::read(m_database);
    const int copiesBefore = copies().size();

    QProcess program;
    {
        DbFixture::HeldTransaction other(m_database, "update PARAMETROS set WEB = WEB;");
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(m_home.path());
        program.start(m_program, {"importar", "sinal.json"});
        QVERIFY(program.waitForStarted());
        // The import waits for the row at its read, before its copy.
        QTRY_VERIFY_WITH_TIMEOUT(
            DbFixture::isqlValue(m_database, "select count(*) as v from mon$statements s where "
                                             "s.mon$state = 1 and s.mon$attachment_id <> current_connection "
                                             "and s.mon$sql_text containing 'with lock'")
                    .toInt() > 0,
            20000);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(copies().size(), copiesBefore);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        // Ended by the signal, not by the lock's time-out: the other program
        // still holds the row here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("pdvconfig: interrompido pelo sinal %1; uma gravação que não chegou a ser "
                                "confirmada não ficou no banco.\n")
                     .arg(name));
    }
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_database)), QString());
}

QTEST_GUILESS_MAIN(TestCommandsProcess)
#include "tst_commands_process.moc"
