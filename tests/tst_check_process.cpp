// pdvconfig conferir as a monitoring system runs it: the real program as a
// process with no display, on the terminal database at its fixed path, with a
// real NSS store of certificates the test makes; exit codes, the first line
// with its performance data, one line per finding, and --json.
#include "cli/Version.h"
#include "support/FirebirdTestDb.h"
#include "support/MariaDbTestDb.h"
#include "support/NssTestStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exit = -1;
    QString out;
    QString err;
    QString firstLine() const { return out.section(u'\n', 0, 0); }
    QStringList findingLines() const { return out.section(u'\n', 1).split(u'\n', Qt::SkipEmptyParts); }
};

const char* const kFolders[] = {"canceladas", "contingencias", "transmitidas", "validadas",
                                "pdf",        "xml",           "envio"};

} // namespace

class TestCheckProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everythingRight();
    void expiringCertificateEmptyCscMissingFolder();
    void warningsOnly();
    void secretsAreDescribed();
    void defaultStoreIsTheChoosers();
    void unknown_data();
    void unknown();
    void helpNamesTheCommand();
    void answerForTheFleet();

private:
    Run run(const QStringList& arguments, const QString& home = QString());
    void update(const QString& assignments);

    QString m_program;
    QString m_database;
    QTemporaryDir m_home;
    NssTestStore m_store;
};

Run TestCheckProcess::run(const QStringList& arguments, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("HOME", home.isEmpty() ? m_home.path() : home);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, arguments);
    if (!program.waitForStarted())
        return {};
    program.closeWriteChannel();
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

void TestCheckProcess::update(const QString& assignments)
{
    FirebirdTestDb::run(m_database, "update parametros set " + assignments + ";");
}

void TestCheckProcess::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_store.isValid());
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    for (const char* folder : kFolders)
        QVERIFY(QDir(m_home.path()).mkpath(QString::fromLatin1(folder)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    try {
        m_store.create();
        // Whole days and an hour, so that the days left are these.
        m_store.addMade({"valido", "/CN=LOJA EXEMPLO LTDA", "0A1B2C3D01", now.addDays(-100),
                         now.addDays(200).addSecs(3600), "12345678000195", true});
        m_store.addMade({"vencendo", "/CN=LOJA EXEMPLO LTDA", "0A1B2C3D02", now.addDays(-355),
                         now.addDays(10).addSecs(3600), "12345678000195", true});
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

// Each test starts from a till that sells.
void TestCheckProcess::init()
{
    m_database = FirebirdTestDb::createFile(FirebirdTestDb::terminalDatabaseFile(),
                                            FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                FirebirdTestDb::sqlFile("terminal_sample.sql"));
    const QString dir = m_home.path();
    update(QStringLiteral(
               "NFCE_AMBIENTE = 0, NFCE_PASTA_CANCELADAS = '%1/canceladas', "
               "NFCE_PASTA_CONTINGENCIAS = '%1/contingencias', NFCE_PASTA_TRANSMITIDAS = '%1/transmitidas', "
               "NFCE_PASTA_VALIDADAS = '%1/validadas', NFCE_PASTA_PDF = '%1/pdf', "
               "PASTA_XML_COMPROVANTES = '%1/xml', NFCE_PATHSALVAR = '%1/envio', "
               "NFCE_TOKEN = 'A1B2C3D4E5F6A7B8C9D0', NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D01', "
               "IMPRESSORA_PORTA = '/dev/null', GAVETA_TIPO = 0, BALANCA_MODELO = 0, HAB_LOGO = 1, "
               "BANCO_HOST = '%2', BANCO_CAMINHO_BASE = '%3'")
               .arg(dir, MariaDbTestDb::host(), MariaDbTestDb::database()));
}

void TestCheckProcess::everythingRight()
{
    const Run text = run({"conferir", "--certificados", m_store.folder()});
    QCOMPARE(text.exit, 0);
    QVERIFY2(text.firstLine().startsWith("PDVCONFIG OK - configurações conferidas, nada a corrigir"),
             qPrintable(text.out + text.err));
    QVERIFY2(text.firstLine().contains(" | certificado_dias=200;30;0 "), qPrintable(text.firstLine()));
    // The first line stays first with the standard error merged in, as
    // check_by_ssh or a Zabbix item may read it.
    QVERIFY2(text.err.isEmpty(), qPrintable(text.err));

    const Run json = run({"conferir", "--json", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(json.exit, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("estado").toString(), QStringLiteral("OK"));
    QCOMPARE(object.value("achados").toArray(), QJsonArray());
    QCOMPARE(object.value("certificado_dias").toInt(), 200);
}

// A till with a certificate that ends in 10 days, an empty CSC in NFC-e mode
// and a missing NFC-e folder.
void TestCheckProcess::expiringCertificateEmptyCscMissingFolder()
{
    update(QStringLiteral("NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D02', NFCE_TOKEN = '', "
                          "NFCE_PASTA_CONTINGENCIAS = '%1/sumiu'")
               .arg(m_home.path()));
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(text.exit, 2);
    QCOMPARE(
        text.firstLine(),
        QStringLiteral("PDVCONFIG CRITICAL - 2 críticos, 1 aviso: NFCE_PASTA_CONTINGENCIAS (Pasta XMLs "
                       "Contingências), NFCE_TOKEN (Token), NFCE_NUMERO_SERIE_CERTIFICADO (Número de Série) "
                       "| certificado_dias=10;30;0 criticos=2 avisos=1 nao_conferidos=0"));
    const QStringList lines = text.findingLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             QStringLiteral("CRÍTICO NFCE_PASTA_CONTINGENCIAS (Pasta XMLs Contingências): Pasta das NFC-e "
                            "em contingência: \"%1/sumiu\" não existe")
                 .arg(m_home.path()));
    QCOMPARE(lines[1], QStringLiteral("CRÍTICO NFCE_TOKEN (Token): CSC (Token): vazio"));
    QVERIFY2(
        lines[2].startsWith("AVISO NFCE_NUMERO_SERIE_CERTIFICADO (Número de Série): O certificado digital "
                            "vence em 10 dias ("),
        qPrintable(lines[2]));

    const Run json = run({"conferir", "--json", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(json.exit, 2);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    QCOMPARE(object.value("estado").toString(), QStringLiteral("CRITICAL"));
    const QJsonArray findings = object.value("achados").toArray();
    QCOMPARE(findings.size(), 3);
    const QStringList expected[] = {
        {"NFCE_PASTA_CONTINGENCIAS", "Pasta XMLs Contingências", "critico"},
        {"NFCE_TOKEN", "Token", "critico"},
        {"NFCE_NUMERO_SERIE_CERTIFICADO", "Número de Série", "aviso"},
    };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject f = findings[i].toObject();
        QCOMPARE(f.value("coluna").toString(), expected[i][0]);
        QCOMPARE(f.value("rotulo").toString(), expected[i][1]);
        QCOMPARE(f.value("gravidade").toString(), expected[i][2]);
        QCOMPARE(f.value("mensagem").toString(), lines[i].section(QStringLiteral("): "), 1));
    }
}

void TestCheckProcess::warningsOnly()
{
    update(QStringLiteral("NFCE_AMBIENTE = 1, NFCE_PASTA_PDF = 'C:\\NFCe\\PDF'"));
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(text.exit, 1);
    QCOMPARE(text.firstLine(),
             QStringLiteral("PDVCONFIG WARNING - 1 aviso: NFCE_AMBIENTE (Ambiente de Destino) (1 valor não "
                            "conferido) | certificado_dias=200;30;0 criticos=0 avisos=1 nao_conferidos=1"));
    QCOMPARE(text.findingLines(),
             (QStringList{
                 "AVISO NFCE_AMBIENTE (Ambiente de Destino): Ambiente de Homologação: as notas emitidas "
                 "não têm valor fiscal",
                 "NÃO CONFERIDO NFCE_PASTA_PDF (Pasta Arquivos PDF): Não conferido: \"C:\\NFCe\\PDF\" é um "
                 "caminho do Windows"}));
}

void TestCheckProcess::secretsAreDescribed()
{
    update(QStringLiteral("NFCE_TOKEN = 'SEGREDO12345', NFCE_ID_TOKEN = 'SEGRED', "
                          "NFCE_NUMERO_SERIE_CERTIFICADO = '5EC2E75EC2E7'"));
    for (const QStringList& extra : {QStringList{}, QStringList{"--json"}}) {
        const Run run_ =
            run(QStringList{"conferir", "--sem-rede", "--certificados", m_store.folder()} + extra);
        QCOMPARE(run_.exit, 2);
        for (const char* secret : {"SEGREDO12345", "SEGRED", "5EC2E75EC2E7"})
            QVERIFY2(!run_.out.contains(QLatin1String(secret)), qPrintable(run_.out));
        QVERIFY2(run_.out.contains("tem 12 caracteres; o CSC tem de 16 a 36"), qPrintable(run_.out));
    }
}

void TestCheckProcess::defaultStoreIsTheChoosers()
{
    const Run inHome = run({"conferir", "--sem-rede"}, m_store.home());
    QCOMPARE(inHome.exit, 0);
    const Run elsewhere = run({"conferir", "--sem-rede"});
    QCOMPARE(elsewhere.exit, 2);
    QVERIFY2(elsewhere.out.contains(QDir::toNativeSeparators(m_home.filePath(".pki/nssdb"))),
             qPrintable(elsewhere.out));
}

void TestCheckProcess::unknown_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no settings row")
        << "delete from parametros;" << QStringList{"conferir"}
        << "PDVCONFIG UNKNOWN - não foi possível conferir: A tabela PARAMETROS não tem "
           "nenhuma linha: não há o que conferir.";
    QTest::newRow("no settings table") << "drop table parametros;" << QStringList{"conferir"}
                                       << "PDVCONFIG UNKNOWN - não foi possível conferir: ";
    QTest::newRow("unknown option")
        << QString() << QStringList{"conferir", "--jason"}
        << "PDVCONFIG UNKNOWN - não foi possível conferir: Opção desconhecida: --jason. "
           "Veja pdvconfig --help.";
}

void TestCheckProcess::unknown()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    if (!sql.isEmpty())
        FirebirdTestDb::run(m_database, sql + " commit;");
    const Run text = run(arguments);
    QCOMPARE(text.exit, 3);
    QVERIFY2(text.firstLine().startsWith(firstLine), qPrintable(text.out + text.err));

    const Run json = run(arguments + QStringList{"--json"});
    QCOMPARE(json.exit, 3);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("estado").toString(), QStringLiteral("UNKNOWN"));
    QCOMPARE(object.value("achados").toArray(), QJsonArray());
    QVERIFY(!object.value("erro").toString().isEmpty());
}

// conferir --json says what a fleet report needs of the till, and two
// answers of one till's row, as two tills, share a series for pdvconfig frota.
void TestCheckProcess::answerForTheFleet()
{
    const Run json = run({"conferir", "--json", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(json.exit, 0);
    const QJsonObject till = QJsonDocument::fromJson(json.out.toUtf8()).object().value("caixa").toObject();
    QCOMPARE(till.value("serie").toString(), QStringLiteral("1"));
    QCOMPARE(till.value("numero").toString(), QStringLiteral("1523"));
    QCOMPARE(till.value("modo").toString(), QStringLiteral("NFCE"));
    QCOMPARE(till.value("ambiente").toString(), QStringLiteral("producao"));
    QCOMPARE(till.value("cnpj").toString(), QStringLiteral("12345678000195")); // the certificate's
    QCOMPARE(till.value("maquina").toString(), QSysInfo::machineHostName());
    QCOMPARE(till.value("versao").toString(), QStringLiteral(PDVCONFIG_VERSION));
    QVERIFY(!till.value("cod_caixa").toString().isEmpty());
    const QDateTime end = QDateTime::fromString(till.value("certificado_validade").toString(), Qt::ISODate);
    QCOMPARE(end.date(), QDateTime::currentDateTimeUtc().addDays(200).addSecs(3600).date());
    QVERIFY(QDateTime::fromString(till.value("conferido_em").toString(), Qt::ISODate).isValid());

    QTemporaryDir fleet;
    for (const char* name : {"caixa1.json", "caixa2.json"}) {
        QFile file(fleet.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json.out.toUtf8());
    }
    const Run report = run({"frota", fleet.path()});
    QCOMPARE(report.exit, 2);
    QVERIFY2(
        report.firstLine().startsWith("PDVCONFIG CRITICAL - série 1 do CNPJ 12.345.678/0001-95 (produção) em "
                                      "2 caixas NFC-e: caixa1 e caixa2;"),
        qPrintable(report.out));
}

void TestCheckProcess::helpNamesTheCommand()
{
    const Run help = run({"conferir", "--help"});
    QCOMPARE(help.exit, 0);
    for (const char* line : {"  conferir ", "  --json ", "  --sem-rede ", "  --certificados PASTA ",
                             "Códigos de saída de conferir:\n  0  OK", "  3  UNKNOWN"})
        QVERIFY2(help.out.contains(QString::fromUtf8(line)), line);
    QCOMPARE(run({"--help"}).out, help.out);
}

QTEST_GUILESS_MAIN(TestCheckProcess)
#include "tst_check_process.moc"
