// pdvconfig conferir as a monitoring system runs it: the real program as a
// process with no display, on the terminal database at its fixed path, with a
// real NSS store of certificates the test makes; exit codes, the first line
// with its performance data, one line per finding, and --json.
#include "cli/Version.h"
#include "support/FirebirdTestDb.h"
#include "support/Headless.h"
#include "support/MariaDbTestDb.h"
#include "support/NssTestStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/timex.h>

namespace {

// Output of one run of the program. When it fails to start, outlives the two-minute wait or dies
// on a signal, `run` returns a default Run, so `exit` stays -1 and every comparison of the exit
// code fails.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
    // Everything before the first newline, which is the status line with its performance data
    // after " | ".
    QString firstLine() const { return out.section(u'\n', 0, 0); }
    // Every line after the first, with empty lines dropped. For "A\nB\n\nC\n" this gives ["B",
    // "C"].
    QStringList findingLines() const { return out.section(u'\n', 1).split(u'\n', Qt::SkipEmptyParts); }
};

// Folders made under the test home in `initTestCase`; `init` points every NFC-e folder setting at
// one of them, so a missing one would show up as a finding.
const char* const kFolders[] = {"canceladas", "contingencias", "transmitidas", "validadas",
                                "pdf",        "xml",           "envio"};

// Whether a time service keeps this machine's clock, as the kernel says: on a
// machine where none does (a container, a VM kept by its host), every till
// rightly carries the clock's warning, and the tests expect it.
bool clockKept()
{
    // A zeroed `timex` has modes 0, so `adjtimex` only reads the kernel's state and changes
    // nothing.
    timex state{};
    // The call returns -1 on failure and TIME_ERROR while the clock is unsynchronised; STA_UNSYNC
    // in the status says the same. Any of the three counts as a clock nobody keeps.
    const int clock = ::adjtimex(&state);
    return clock != -1 && clock != TIME_ERROR && !(state.status & STA_UNSYNC);
}

// Has to match the program's warning line exactly, because `withoutClock` removes only lines equal
// to it.
const QString kClockWarning =
    QStringLiteral("AVISO RELOGIO (Relógio do caixa): Relógio do caixa nenhum serviço "
                   "de hora (systemd-timesyncd, chrony, ntp) o mantém sincronizado");

// The findings' lines, the clock's warning aside.
QStringList withoutClock(QStringList lines)
{
    // `removeAll` drops every line equal to the warning and leaves any line that differs by even
    // one character.
    lines.removeAll(kClockWarning);
    return lines;
}

// The access key's file name of an authorised NFC-e of this CNPJ, series and number.
QString noteFile(const QString& cnpj, int series, qint64 number)
{
    // The series is padded to 3 digits and the number to 9: series 1, number 612 gives "001" and
    // "000000612". With a 14-character CNPJ the key before "-procNFe.xml" is 6+14+2+3+9+10 = 44
    // characters, which is what `faultsThatStopSales` cuts with `left(44)`.
    return QStringLiteral("352612") + cnpj + QStringLiteral("65") +
           QString::number(series).rightJustified(3, u'0') + QString::number(number).rightJustified(9, u'0') +
           QStringLiteral("1123456780-procNFe.xml");
}

} // namespace

// Each slot runs after `init` has rebuilt the terminal database, so one test's `update` calls
// never reach the next. The `_data` slots feed the rows of the slot with the same name.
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
    void falseAlarmsGone_data();
    void falseAlarmsGone();
    void faultsThatStopSales_data();
    void faultsThatStopSales();
    void performanceDataAgreesWithTheState_data();
    void performanceDataAgreesWithTheState();
    void aSilentDatabase_data();
    void aSilentDatabase();
    void endSignalsAreUnknown_data();
    void endSignalsAreUnknown();
    void aUserWithoutAReadableStore_data();
    void aUserWithoutAReadableStore();
    void readmeListsTheRules();

private:
    // An empty `home` means the test's own home folder, which has no certificate store of its own.
    Run run(const QStringList& arguments, const QString& home = QString());
    // Raw SQL put after "set": string values must carry their own quotes, and the update reaches
    // every row of PARAMETROS.
    void update(const QString& assignments);

    // The built pdvconfig, found through PDV_BUILD_DIR.
    QString m_program;
    // The path of the terminal database that `init` makes fresh for each test.
    QString m_database;
    // HOME for most runs, the working directory, and the parent of the NFC-e folders.
    QTemporaryDir m_home;
    // NSS store made once for the whole case and holding the six certificates added in
    // `initTestCase`.
    NssTestStore m_store;
};

Run TestCheckProcess::run(const QStringList& arguments, const QString& home)
{
    QProcess program;
    // The headless environment keeps the program off any display. HOME decides which default store
    // the program looks in, as `defaultStoreIsTheChoosers` relies on.
    program.setProcessEnvironment(headlessEnvironment(home.isEmpty() ? m_home.path() : home));
    program.setWorkingDirectory(m_home.path());
    program.start(m_program, arguments);
    if (!program.waitForStarted())
        return {};
    // Closing standard input means a program that reads it gets end of input instead of waiting
    // for the test.
    program.closeWriteChannel();
    // Two minutes covers the longest run in this file. A process killed by a signal gives no exit
    // code worth comparing, so it also counts as a failed run.
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    // Standard output and standard error are read apart, so a test can demand that standard error
    // stays empty.
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

void TestCheckProcess::update(const QString& assignments)
{
    // No commit is appended here, unlike the other direct SQL calls in this file.
    FirebirdTestDb::run(m_database, "update parametros set " + assignments + ";");
}

void TestCheckProcess::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_store.isValid());
    // An unset PDV_BUILD_DIR gives "/pdvconfig", and the existence check below then fails with
    // that path in its message.
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    // The folders last for the whole case, while the database that names them is remade before
    // each test.
    for (const char* folder : kFolders)
        QVERIFY(QDir(m_home.path()).mkpath(QString::fromLatin1(folder)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    try {
        // Any exception from the store ends the case through the catch below. The certificate
        // serials 01 to 06 are the ones the tests later put in NFCE_NUMERO_SERIE_CERTIFICADO.
        m_store.create();
        // Whole days and an hour, so that the days left are these.
        m_store.addMade({"valido", "/CN=LOJA EXEMPLO LTDA", "0A1B2C3D01", now.addDays(-100),
                         now.addDays(200).addSecs(3600), "12345678000195", true});
        // Ends in 10 days plus an hour, under the 31-day mark that the performance data gives as
        // "31:".
        m_store.addMade({"vencendo", "/CN=LOJA EXEMPLO LTDA", "0A1B2C3D02", now.addDays(-355),
                         now.addDays(10).addSecs(3600), "12345678000195", true});
        // The CNPJ only in the CN; an alphanumeric one only in the otherName; none at all.
        m_store.addMade({"cnnome", "/CN=LOJA EXEMPLO LTDA:12345678000195", "0A1B2C3D03", now.addDays(-100),
                         now.addDays(200).addSecs(3600), "", true});
        // The alphanumeric CNPJ exists only in the last field, the one the comment above calls the
        // otherName.
        m_store.addMade({"alfanumerico", "/CN=LOJA NOVA LTDA", "0A1B2C3D04", now.addDays(-100),
                         now.addDays(200).addSecs(3600), "12ABC34501DE35", true});
        m_store.addMade({"semcnpj", "/CN=LOJA SEM CNPJ", "0A1B2C3D05", now.addDays(-100),
                         now.addDays(200).addSecs(3600), "", true});
        // Already ended 5 days ago; `performanceDataAgreesWithTheState` runs the check on it.
        m_store.addMade({"vencido", "/CN=LOJA EXEMPLO LTDA", "0A1B2C3D06", now.addDays(-400),
                         now.addDays(-5).addSecs(3600), "12345678000195", true});
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

// Each test starts from a till that sells.
void TestCheckProcess::init()
{
    // The file goes at the terminal's fixed path and is built from schema plus sample data, so no
    // test sees another test's changes.
    m_database = FirebirdTestDb::createFile(FirebirdTestDb::terminalDatabaseFile(),
                                            FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                FirebirdTestDb::sqlFile("terminal_sample.sql"));
    const QString dir = m_home.path();
    // %1 is the test home, %2 and %3 the MariaDB host and database. Serial '0A1B2C3D01' selects
    // the "valido" certificate, and the 20-character token is within the 16 to 36 characters the
    // CSC check wants.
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
    // This first run omits --sem-rede and must still give the same state.
    const Run text = run({"conferir", "--certificados", m_store.folder()});
    // With no time service keeping the clock the sole finding is the clock warning, which makes
    // the exit WARNING (1) instead of OK (0).
    QCOMPARE(text.exit, clockKept() ? 0 : 1);
    QVERIFY2(text.firstLine().startsWith(clockKept()
                                             ? "PDVCONFIG OK - configurações conferidas, nada a corrigir"
                                             : "PDVCONFIG WARNING - 1 aviso: RELOGIO (Relógio do caixa) |"),
             qPrintable(text.out + text.err));
    QCOMPARE(withoutClock(text.findingLines()), QStringList());
    // Thresholds "31:" for warning and "0:" for critical: 200 days lies inside both ranges, so
    // this label raises nothing. criticos and avisos have one threshold each, nao_conferidos none.
    QVERIFY2(text.firstLine().endsWith(" | certificado_dias=200;31:;0: criticos=0;;0 avisos=" +
                                       QString::number(clockKept() ? 0 : 1) + ";0 nao_conferidos=0"),
             qPrintable(text.firstLine()));
    // The first line stays first with the standard error merged in, as
    // check_by_ssh or a Zabbix item may read it.
    QVERIFY2(text.err.isEmpty(), qPrintable(text.err));

    // JSON carries the same state and count of findings as the text, plus `certificado_dias` as a
    // number.
    const Run json = run({"conferir", "--json", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(json.exit, clockKept() ? 0 : 1);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("estado").toString(), QString::fromLatin1(clockKept() ? "OK" : "WARNING"));
    QCOMPARE(object.value("achados").toArray().size(), clockKept() ? 0 : 1);
    QCOMPARE(object.value("certificado_dias").toInt(), 200);
}

// A till with a certificate that ends in 10 days, an empty CSC in NFC-e mode
// and a missing NFC-e folder.
void TestCheckProcess::expiringCertificateEmptyCscMissingFolder()
{
    // Serial 02 is the certificate ending in 10 days, and "sumiu" is a folder that `initTestCase`
    // never made.
    update(QStringLiteral("NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D02', NFCE_TOKEN = '', "
                          "NFCE_PASTA_CONTINGENCIAS = '%1/sumiu'")
               .arg(m_home.path()));
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    // Exit 2 (CRITICAL) because the two critical findings outweigh the warning.
    QCOMPARE(text.exit, 2);
    // The status line names critical findings before warnings, with the clock warning last, and
    // takes the count of each kind for its labels.
    QCOMPARE(
        text.firstLine(),
        clockKept()
            ? QStringLiteral("PDVCONFIG CRITICAL - 2 críticos, 1 aviso: NFCE_PASTA_CONTINGENCIAS (Pasta XMLs "
                             "Contingências), NFCE_TOKEN (Token), NFCE_NUMERO_SERIE_CERTIFICADO (Número de "
                             "Série) | certificado_dias=10;31:;0: criticos=2;;0 avisos=1;0 nao_conferidos=0")
            : QStringLiteral(
                  "PDVCONFIG CRITICAL - 2 críticos, 2 avisos: NFCE_PASTA_CONTINGENCIAS (Pasta XMLs "
                  "Contingências), NFCE_TOKEN (Token), NFCE_NUMERO_SERIE_CERTIFICADO (Número de "
                  "Série), RELOGIO (Relógio do caixa) | certificado_dias=10;31:;0: criticos=2;;0 "
                  "avisos=2;0 nao_conferidos=0"));
    // Once the clock line is gone exactly three findings remain, in the same order as in the
    // status line.
    const QStringList lines = withoutClock(text.findingLines());
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             QStringLiteral("CRÍTICO NFCE_PASTA_CONTINGENCIAS (Pasta XMLs Contingências): Pasta das NFC-e "
                            "em contingência: \"%1/sumiu\" não existe")
                 .arg(m_home.path()));
    QCOMPARE(lines[1], QStringLiteral("CRÍTICO NFCE_TOKEN (Token): CSC (Token): vazio"));
    // Only the start is compared, since the line ends with the certificate's end date, which
    // changes with the day the test runs.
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
    // The loop checks only the first three entries, so this also proves that the JSON puts the
    // clock warning, when there is one, after them.
    QCOMPARE(findings.size(), clockKept() ? 3 : 4);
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
        // `mensagem` is the text line after the first "): ". "CRÍTICO NFCE_TOKEN (Token): CSC
        // (Token): vazio" gives "CSC (Token): vazio", and the later "): " stays in the message.
        QCOMPARE(f.value("mensagem").toString(), lines[i].section(QStringLiteral("): "), 1));
    }
}

void TestCheckProcess::warningsOnly()
{
    // In C++ '\\' is one backslash, so the database holds C:\NFCe\PDF, a path that a check on
    // Linux cannot look at.
    update(QStringLiteral("NFCE_FORMA_EMISSAO = 1, NFCE_PASTA_PDF = 'C:\\NFCe\\PDF'"));
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(text.exit, 1);
    // A value that was not checked goes into nao_conferidos and "(1 valor não conferido)", never
    // into avisos, yet it still makes the exit 1. %1, %2 and %3 give the count, the plural "s" and
    // the clock's name when the clock warning is present.
    QCOMPARE(
        text.firstLine(),
        QStringLiteral("PDVCONFIG WARNING - %1 aviso%2: NFCE_FORMA_EMISSAO (Forma de Emissão)%3 (1 valor não "
                       "conferido) | certificado_dias=200;31:;0: criticos=0;;0 avisos=%1;0 nao_conferidos=1")
            .arg(clockKept() ? "1" : "2", clockKept() ? "" : "s",
                 clockKept() ? "" : ", RELOGIO (Relógio do caixa)"));
    // The value that was not checked is listed before the warning.
    QCOMPARE(
        withoutClock(text.findingLines()),
        (QStringList{
            "NÃO CONFERIDO NFCE_PASTA_PDF (Pasta Arquivos PDF): Não conferido: \"C:\\NFCe\\PDF\" é um "
            "caminho do Windows",
            "AVISO NFCE_FORMA_EMISSAO (Forma de Emissão): Forma de emissão em Contingência: as notas ficam "
            "para transmitir depois"}));
}

void TestCheckProcess::secretsAreDescribed()
{
    // A 12-character token is too short for the CSC, so the run is CRITICAL, and its text must
    // describe the value without showing it.
    update(QStringLiteral("NFCE_TOKEN = 'SEGREDO12345', NFCE_ID_TOKEN = 'SEGRED', "
                          "NFCE_NUMERO_SERIE_CERTIFICADO = '5EC2E75EC2E7'"));
    // The text run and the JSON run are both checked for the same leak.
    for (const QStringList& extra : {QStringList{}, QStringList{"--json"}}) {
        const Run run_ =
            run(QStringList{"conferir", "--sem-rede", "--certificados", m_store.folder()} + extra);
        QCOMPARE(run_.exit, 2);
        // "SEGRED" is also the start of "SEGREDO12345", so the check fails if the output shows as
        // much as that prefix of the token.
        for (const char* secret : {"SEGREDO12345", "SEGRED", "5EC2E75EC2E7"})
            QVERIFY2(!run_.out.contains(QLatin1String(secret)), qPrintable(run_.out));
        // The description gives the length of the secret and the range it should be in.
        QVERIFY2(run_.out.contains("tem 12 caracteres; o CSC tem de 16 a 36"), qPrintable(run_.out));
    }
}

void TestCheckProcess::defaultStoreIsTheChoosers()
{
    // With no --certificados the program opens .pki/nssdb in HOME, and the store's own home has
    // one holding the selected certificate.
    const Run inHome = run({"conferir", "--sem-rede"}, m_store.home());
    QCOMPARE(inHome.exit, clockKept() ? 0 : 1);
    // No store in this home: nothing can be said of the certificate.
    const Run elsewhere = run({"conferir", "--sem-rede"});
    // Exit 3 (UNKNOWN), because the certificate could not be looked at while nothing else was
    // found wrong.
    QCOMPARE(elsewhere.exit, 3);
    QVERIFY2(elsewhere.firstLine().startsWith(
                 "PDVCONFIG UNKNOWN - não foi possível conferir: Não foi possível abrir "
                 "o repositório de certificados \"" +
                 m_home.filePath(".pki/nssdb") + "\" do usuário "),
             qPrintable(elsewhere.out));
    // The cause comes last, just before the performance data.
    QVERIFY2(elsewhere.firstLine().contains(": a pasta não existe |"), qPrintable(elsewhere.out));

    // A fault found stays a fault: the store unread does not hide it.
    update(QStringLiteral("NFCE_TOKEN = ''"));
    // A critical finding gives exit 2 even though the store could not be opened, so an unreadable
    // store never turns a real fault into UNKNOWN.
    const Run faulty = run({"conferir", "--sem-rede"});
    QCOMPARE(faulty.exit, 2);
    QVERIFY2(faulty.findingLines().contains("CRÍTICO NFCE_TOKEN (Token): CSC (Token): vazio"),
             qPrintable(faulty.out));
}

void TestCheckProcess::unknown_data()
{
    // An empty `sql` means the database is left as `init` made it.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no settings row")
        << "delete from parametros;" << QStringList{"conferir"}
        << "PDVCONFIG UNKNOWN - não foi possível conferir: A tabela PARAMETROS não tem "
           "nenhuma linha: não há o que conferir.";
    // Only the fixed prefix is compared, because the rest of the message describes the database's
    // error.
    QTest::newRow("no settings table") << "drop table parametros;" << QStringList{"conferir"}
                                       << "PDVCONFIG UNKNOWN - não foi possível conferir: ";
    // A misspelt option must also give UNKNOWN, the state monitoring systems use for a check that
    // could not run.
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

    // "--json" is added after the other arguments, so the unknown-option row also carries
    // "--jason" in this run.
    const Run json = run(arguments + QStringList{"--json"});
    QCOMPARE(json.exit, 3);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("estado").toString(), QStringLiteral("UNKNOWN"));
    // A run that could not check anything gives an empty list of findings and puts its reason in
    // `erro`.
    QCOMPARE(object.value("achados").toArray(), QJsonArray());
    QVERIFY(!object.value("erro").toString().isEmpty());
}

// conferir --json says what a fleet report needs of the till, and two
// answers of one till's row, as two tills, share a series for pdvconfig frota.
void TestCheckProcess::answerForTheFleet()
{
    const Run json = run({"conferir", "--json", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(json.exit, clockKept() ? 0 : 1); // a correct till; here perhaps the clock's warning
    const QJsonObject till = QJsonDocument::fromJson(json.out.toUtf8()).object().value("caixa").toObject();
    // Series, number, mode and environment are read from the sample settings row as `init` leaves
    // it.
    QCOMPARE(till.value("serie").toString(), QStringLiteral("1"));
    QCOMPARE(till.value("numero").toString(), QStringLiteral("1523"));
    QCOMPARE(till.value("modo").toString(), QStringLiteral("NFCE"));
    QCOMPARE(till.value("ambiente").toString(), QStringLiteral("producao"));
    // The CNPJ comes from the selected certificate.
    QCOMPARE(till.value("cnpj").toString(), QStringLiteral("12345678000195")); // the certificate's
    QCOMPARE(till.value("maquina").toString(), QSysInfo::machineHostName());
    QCOMPARE(till.value("versao").toString(), QStringLiteral(PDVCONFIG_VERSION));
    QVERIFY(!till.value("cod_caixa").toString().isEmpty());
    // Only the date is compared, so the seconds between making the certificate and this check make
    // no difference.
    const QDateTime end = QDateTime::fromString(till.value("certificado_validade").toString(), Qt::ISODate);
    QCOMPARE(end.date(), QDateTime::currentDateTimeUtc().addDays(200).addSecs(3600).date());
    QVERIFY(QDateTime::fromString(till.value("conferido_em").toString(), Qt::ISODate).isValid());

    QTemporaryDir fleet;
    // The same answer is written twice, so `frota` sees two tills with one CNPJ, series and
    // environment.
    for (const char* name : {"caixa1.json", "caixa2.json"}) {
        QFile file(fleet.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json.out.toUtf8());
    }
    const Run report = run({"frota", fleet.path()});
    // Two tills sharing a series is CRITICAL for the fleet. Each till is named after its file
    // without ".json".
    QCOMPARE(report.exit, 2);
    QVERIFY2(
        report.firstLine().startsWith("PDVCONFIG CRITICAL - série 1 do CNPJ 12.345.678/0001-95 (produção) em "
                                      "2 caixas NFC-e: caixa1 e caixa2;"),
        qPrintable(report.out));
}

void TestCheckProcess::helpNamesTheCommand()
{
    // The help text ends with exit 0, unlike an unknown option, which gives 3.
    const Run help = run({"conferir", "--help"});
    QCOMPARE(help.exit, 0);
    for (const char* line : {"  conferir ", "  --json ", "  --sem-rede ", "  --certificados PASTA ",
                             "Códigos de saída de conferir:\n  0  OK", "  3  UNKNOWN"})
        QVERIFY2(help.out.contains(QString::fromUtf8(line)), line);
    // Top-level --help prints exactly what `conferir --help` prints.
    QCOMPARE(run({"--help"}).out, help.out);
}

// The three false alarms of a correct till: each reads as the till that sells.
void TestCheckProcess::falseAlarmsGone_data()
{
    QTest::addColumn<QString>("assignments");
    // The sample schema's EMITENTE table has no CNPJ column, so a non-empty value makes the test
    // add one.
    QTest::addColumn<QString>("issuerCnpj"); // empty: table emitente keeps no CNPJ
    QTest::newRow("the CSC hyphenated, as SEFAZ portals issue it")
        << "NFCE_TOKEN = '0A1B2C3D-4E5F-6789-ABCD-EF0123456789'" << QString();
    // Rejection 213 compares the CNPJ root: a branch signs with its head office's certificate.
    QTest::newRow("a branch signing with the head office's certificate")
        << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D01'"
        << "12.345.678/0002-76";
    // Certificate 03 has no CNPJ field, only the CNPJ after the colon in its CN.
    QTest::newRow("the CNPJ in the certificate's CN only") << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D03'"
                                                           << "12.345.678/0001-95";
    QTest::newRow("an alphanumeric CNPJ in the otherName only")
        << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D04'"
        << "12.ABC.345/01DE-35";
}

void TestCheckProcess::falseAlarmsGone()
{
    QFETCH(QString, assignments);
    QFETCH(QString, issuerCnpj);
    update(assignments);
    // The column is added and filled in separate statements, each followed by a commit.
    if (!issuerCnpj.isEmpty())
        FirebirdTestDb::run(m_database,
                            "alter table emitente add cnpj varchar(18); commit; update emitente set "
                            "cnpj = '" +
                                issuerCnpj + "'; commit;");
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    // The only finding allowed is the clock warning.
    QCOMPARE(text.exit, clockKept() ? 0 : 1);
    QCOMPARE(withoutClock(text.findingLines()), QStringList());
}

// The faults that stop sales most, each CRITICAL and naming its column.
void TestCheckProcess::faultsThatStopSales_data()
{
    QTest::addColumn<QString>("assignments");
    QTest::addColumn<QString>("issuerCnpj");
    QTest::addColumn<QStringList>("notes"); // file names in the transmitted-notes folder
    QTest::addColumn<QString>("line");      // the start of the finding's line
    QTest::addColumn<QString>("holds");
    const QStringList none;
    // Series 890 sits at the start of the range 890 to 999 that the expected message names.
    QTest::newRow("series 890") << "NFCE_SERIE = 890" << QString() << none << "CRÍTICO NFCE_SERIE "
                                << "890 está entre 890 e 999";
    QTest::newRow("the issuer's CNPJ check digits wrong")
        << "ID_EMITENTE = 1"
        << "12.345.678/0001-96" << none << "CRÍTICO ID_EMITENTE "
        << "os dígitos verificadores de 12.345.678/0001-96 estão errados";
    QTest::newRow("Homologação") << "NFCE_AMBIENTE = 1" << QString() << none << "CRÍTICO NFCE_AMBIENTE "
                                 << "Homologação: as notas emitidas não têm valor fiscal";
    QTest::newRow("an authorised note above the next number")
        << "NFCE_NUMERO = 500, NFCE_SERIE = 1" << QString()
        << QStringList{noteFile("12345678000195", 1, 499), noteFile("12345678000195", 1, 612),
                       noteFile("12345678000195", 2, 9000), noteFile("98765432000110", 1, 9000)}
        << "CRÍTICO NFCE_NUMERO "
        << "tem a NFC-e 612 da série 1 autorizada, e o próximo número é 500";
    // Certificate 05 carries no CNPJ in any field.
    QTest::newRow("a certificate that names no CNPJ")
        << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D05'" << QString() << none
        << "CRÍTICO NFCE_NUMERO_SERIE_CERTIFICADO "
        << "não traz CNPJ";
    QTest::newRow("SAT in São Paulo")
        << "NFCE_SAT = 1, NFCE_UF = 'SP', COD_ATIV_SAT = '12345678', SAT_AC = 'assinatura'" << QString()
        << none << "CRÍTICO NFCE_SAT "
        << "a emissão do CF-e-SAT terminou em 1º/1/2026";
    QTest::newRow("a CFOP NFC-e refuses")
        << "NFCE_CFOP_PADRAO_VENDA = '5949'" << QString() << none << "CRÍTICO NFCE_CFOP_PADRAO_VENDA "
        << "5949 não está entre";
}

void TestCheckProcess::faultsThatStopSales()
{
    QFETCH(QString, assignments);
    QFETCH(QString, issuerCnpj);
    QFETCH(QStringList, notes);
    QFETCH(QString, line);
    QFETCH(QString, holds);
    // Empty files stand for the authorised notes; only their names are read by the check.
    QTemporaryDir transmitted;
    QVERIFY(transmitted.isValid());
    for (const QString& name : notes) {
        QFile note(transmitted.filePath(name));
        QVERIFY(note.open(QIODevice::WriteOnly));
    }
    // NFCE_PASTA_TRANSMITIDAS is added to each row's settings so that it points at the folder of
    // note files.
    update(assignments + QStringLiteral(", NFCE_PASTA_TRANSMITIDAS = '%1'").arg(transmitted.path()));
    if (!issuerCnpj.isEmpty())
        FirebirdTestDb::run(m_database,
                            "alter table emitente add cnpj varchar(18); commit; update emitente set "
                            "cnpj = '" +
                                issuerCnpj + "'; commit;");
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    QCOMPARE(text.exit, 2);
    // The finding's start is escaped for the regular expression and anchored to the start of the
    // line, and exactly one finding may match it.
    const QStringList found =
        text.findingLines().filter(QRegularExpression("^" + QRegularExpression::escape(line)));
    QVERIFY2(found.size() == 1 && found[0].contains(holds), qPrintable(text.out));
    // The second word of the start is the column: "CRÍTICO NFCE_SERIE " gives "NFCE_SERIE", which
    // the status line must show followed by " (".
    QVERIFY2(text.firstLine().contains(line.section(u' ', 1, 1) + " ("), qPrintable(text.firstLine()));
    for (const QString& name : notes)
        QVERIFY2(!text.out.contains(name.left(44)), "an access key in full"); // never a key in full
}

void TestCheckProcess::performanceDataAgreesWithTheState_data()
{
    QTest::addColumn<QString>("assignments");
    QTest::newRow("a till that sells") << QString();
    QTest::newRow("a warning") << "NFCE_FORMA_EMISSAO = 1";
    QTest::newRow("a critical finding") << "NFCE_TOKEN = ''";
    // Certificate 02 has 10 days left, below the warning mark "31:".
    QTest::newRow("a certificate ending in 10 days") << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D02'";
    QTest::newRow("a certificate ended 5 days ago") << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D06'";
    // No certificate in the store has serial 0A1B2C3D99.
    QTest::newRow("no certificate to look at") << "NFCE_NUMERO_SERIE_CERTIFICADO = '0A1B2C3D99'";
}

// The performance data as Debian's Monitoring::Plugin reads them: the gravest
// state its thresholds give is the check's own.
void TestCheckProcess::performanceDataAgreesWithTheState()
{
    QFETCH(QString, assignments);
    if (!assignments.isEmpty())
        update(assignments);
    const Run text = run({"conferir", "--sem-rede", "--certificados", m_store.folder()});
    // None of these rows may end UNKNOWN or fail to run, so Perl has performance data to read.
    QVERIFY2(text.exit >= 0 && text.exit <= 2, qPrintable(text.out));
    // Everything after the first " | " of the status line, as a monitoring system would cut it.
    const QString data = text.firstLine().section(QStringLiteral(" | "), 1);
    QProcess perl;
    // use_die makes a malformed string end Perl with an error, which the exit-code check below
    // catches. The script prints how many labels it read and the gravest status their thresholds
    // give.
    perl.start(QStringLiteral("perl"),
               {"-MMonitoring::Plugin::Performance=use_die,1", "-e",
                "my @p = Monitoring::Plugin::Performance->parse_perfstring($ARGV[0]);"
                "my $worst = 0;"
                "for (@p) { my $s = $_->threshold->get_status($_->value); $worst = $s if $s > $worst; }"
                "print scalar(@p), ' ', $worst;",
                data});
    QVERIFY2(perl.waitForFinished(60000) && perl.exitCode() == 0, perl.readAllStandardError().constData());
    const QStringList answer = QString::fromUtf8(perl.readAllStandardOutput()).split(u' ');
    // Labels hold no spaces, so the number of space-separated words is the number of labels, and a
    // label that Perl skipped would show here.
    QCOMPARE(answer.value(0).toInt(), int(data.split(u' ').size())); // every label read
    // 0, 1 and 2 are OK, WARNING and CRITICAL both for Perl and for the exit code, so the gravest
    // threshold must match the state the program chose.
    QCOMPARE(answer.value(1).toInt(), text.exit);
}

void TestCheckProcess::aSilentDatabase_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("seconds");
    // Each row gives the options that set the time limit and the seconds expected in the message.
    QTest::newRow("-t 3") << QStringList{"-t", "3"} << 3;
    QTest::newRow("--tempo-limite=3, JSON") << QStringList{"--tempo-limite=3", "--json"} << 3;
    QTest::newRow("the default, 10 s") << QStringList{} << 10;
}

// A database that accepts and never answers: UNKNOWN once the time runs out,
// naming what the check waited for.
void TestCheckProcess::aSilentDatabase()
{
    QFETCH(QStringList, options);
    QFETCH(int, seconds);
    QTcpServer silent;
    // The server never accepts or answers. The kernel still completes the program's connection, so
    // the program waits for an answer that does not come.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The "address/port" form that --servidor takes for Firebird.
    const QString host = QStringLiteral("127.0.0.1/%1").arg(silent.serverPort());
    // The time-limit options come before "conferir", where the program reads them as well.
    const Run text = run(options + QStringList{"conferir", "--modo", "firebird", "--servidor", host});
    QCOMPARE(text.exit, 3);
    const QString why = QStringLiteral("tempo-limite de %1 s esgotado esperando o banco do terminal em %2")
                            .arg(seconds)
                            .arg(host);
    // With --json the reason is the whole of `erro`; in text it follows the fixed prefix of the
    // status line.
    if (options.contains("--json")) {
        const QJsonObject object = QJsonDocument::fromJson(text.out.toUtf8()).object();
        QCOMPARE(object.value("estado").toString(), QStringLiteral("UNKNOWN"));
        QCOMPARE(object.value("erro").toString(), why);
    } else {
        QCOMPARE(text.firstLine(), "PDVCONFIG UNKNOWN - não foi possível conferir: " + why);
    }
}

void TestCheckProcess::endSignalsAreUnknown_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("json");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, JSON") << int(SIGINT) << true;
}

// A monitoring system that gives up on the check ends it: UNKNOWN, never CRITICAL.
void TestCheckProcess::endSignalsAreUnknown()
{
    QFETCH(int, signal);
    QFETCH(bool, json);
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString host = QStringLiteral("127.0.0.1/%1").arg(silent.serverPort());
    QProcess program;
    // The system environment with only HOME replaced, unlike the headless environment that `run`
    // uses.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home.path());
    program.setProcessEnvironment(env);
    // 600 seconds, so the time limit cannot end the check before the signal does.
    QStringList arguments{"conferir", "--modo", "firebird", "--servidor", host, "-t", "600"};
    if (json)
        arguments << "--json";
    program.start(m_program, arguments);
    QVERIFY(program.waitForStarted());
    // The check is waiting on the database once it has connected.
    QVERIFY(silent.waitForNewConnection(60000));
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(60000));
    // A normal exit with code 3 means the program caught the signal and ended itself. A process
    // killed by the signal would fail this check.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 3);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString why = QStringLiteral("interrompido pelo sinal %1 esperando o banco do terminal em %2")
                            .arg(signal == SIGTERM ? "SIGTERM" : "SIGINT", host);
    if (json)
        QCOMPARE(QJsonDocument::fromJson(out.toUtf8()).object().value("erro").toString(), why);
    else
        QCOMPARE(out, "PDVCONFIG UNKNOWN - não foi possível conferir: " + why + "\n");
}

void TestCheckProcess::aUserWithoutAReadableStore_data()
{
    // "closed" is a copy of the store in a folder that only root may read.
    QTest::addColumn<QString>("store"); // "home": the default one; "other": root's; "plain": a plain folder
    QTest::addColumn<QString>("cause");
    QTest::newRow("no store in the user's home") << "home"
                                                 << "a pasta não existe";
    QTest::newRow("another user's store") << "other"
                                          << "sem permissão para chegar à pasta";
    QTest::newRow("a store folder it may not read")
        << "closed"
        << "sem permissão de leitura na pasta (dono root, modo 0700)";
    QTest::newRow("a folder that is no store") << "plain"
                                               << "a pasta não é um banco NSS (não tem cert9.db)";
}

// The monitoring agent runs as a user of its own: a store it cannot read is
// UNKNOWN, naming the user, the folder and the cause, never CRITICAL.
void TestCheckProcess::aUserWithoutAReadableStore()
{
    QFETCH(QString, store);
    QFETCH(QString, cause);
    // QTemporaryDir makes its folder for its owner alone, so it is opened below to let nobody go
    // through it to the folders it holds.
    QTemporaryDir open;
    QVERIFY(open.isValid());
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup));
    QString folder;
    // runuser runs the program as the user nobody. The test has to run as root for this, and for
    // the "dono root" in the expected message.
    QStringList arguments{"-u", "nobody", "--", m_program, "conferir", "--sem-rede"};
    if (store == "home") {
        // The folder nobody's HOME points to, where no store exists.
        folder = QStringLiteral("/nonexistent/.pki/nssdb");
    } else if (store == "other") {
        // The test's own store, which nobody cannot reach.
        folder = m_store.folder();
    } else {
        folder = open.filePath("nssdb");
        QVERIFY(QDir().mkpath(folder));
        if (store == "closed") {
            // A copy of the three files of the store, so the folder lacks nothing except
            // permission to read it.
            for (const char* file : {"cert9.db", "key4.db", "pkcs11.txt"})
                QVERIFY(QFile::copy(m_store.folder() + u'/' + QLatin1String(file),
                                    folder + u'/' + QLatin1String(file)));
            // Owner root, mode 0700, as the expected cause says.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        } else {
            // Others may read and go through it, yet it holds no cert9.db, so it is no NSS store.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
        }
    }
    // For "home" the program falls back on $HOME/.pki/nssdb, and HOME is /nonexistent.
    if (store != "home")
        arguments << "--certificados" << folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", "/nonexistent");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QStringLiteral("/"));
    program.start(QStringLiteral("runuser"), arguments);
    QVERIFY(program.waitForFinished(120000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitCode(), 3);
    const QString first = out.section(u'\n', 0, 0);
    QVERIFY2(first.startsWith(
                 QStringLiteral("PDVCONFIG UNKNOWN - não foi possível conferir: Não foi possível abrir "
                                "o repositório de certificados \"%1\" do usuário nobody: %2")
                     .arg(folder, cause)),
             qPrintable(out + program.readAllStandardError()));
    // A store that is there but closed must not be reported as missing.
    if (store != "home")
        QVERIFY2(!out.contains("não existe"), qPrintable(out));
}

// The README's table of rules is what `conferir --listar` prints.
void TestCheckProcess::readmeListsTheRules()
{
    const Run list = run({"conferir", "--listar"});
    QCOMPARE(list.exit, 0);
    // The README comes from PDV_SOURCE_DIR.
    QFile readme(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString begin = QStringLiteral("<!-- pdvconfig conferir --listar -->\n");
    const QString end = QStringLiteral("<!-- fim de pdvconfig conferir --listar -->");
    const qsizetype from = text.indexOf(begin), to = text.indexOf(end);
    QVERIFY2(from >= 0 && to > from, "README: the markers around the table of rules");
    // The text between the end of the opening marker and the start of the closing one must match
    // the listing character for character, its final newline included.
    QCOMPARE(text.mid(from + begin.size(), to - from - begin.size()), list.out);
}

// No GUI application: every test runs the program as a separate process.
QTEST_GUILESS_MAIN(TestCheckProcess)
#include "tst_check_process.moc"
