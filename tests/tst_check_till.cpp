// The checks on the real till: certificates that the test makes with openssl
// (chosen dates, serials and subjects, the ICP-Brasil CNPJ) in a real NSS
// store, folders, files and devices of this machine, table `emitente` with
// and without a `cnpj` column on the real Firebird server, and the back office
// on the real MariaDB server.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/CheckValues.h"
#include "store/IssuerLookup.h"
#include "store/SettingsChecks.h"
#include "support/CheckRows.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/MariaDbTestDb.h"
#include "support/NssTestStore.h"
#include "till/TillSystem.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

const QString kCnpj = QStringLiteral("12345678000195");

// One certificate that initTestCase writes into the NSS store. The start and end offsets are in
// days, but from different anchors: notBefore counts from midnight UTC of the start date, and
// notAfter counts from the start instant plus one hour.
struct MadeCertificate
{
    const char* nickname;
    const char* serialHex;
    // The count starts at midnight UTC of the start date, not at the start instant. So "futuro",
    // with 3, begins more than two whole days after the run starts: started at 15:00, it begins 57
    // hours later.
    int startDays; // from now
    int endDays;
    // "cnnome" leaves this empty and puts the CNPJ after a colon in commonName. certificatesFound
    // still expects kCnpj for it.
    const char* sanCnpj;
    const char* commonName;
    // Only "semchave" is made without a key. certificatesFound expects hasPrivateKey false for it,
    // and certificateChecks expects critico certificado-chave.
    bool withKey;
};

// "vencendo" ends in 10 days and an hour, so that it has 10 whole days left.
const MadeCertificate kCertificates[] = {
    {"valido", "0A1B2C3D01", -365, 200, "12345678000195", "LOJA EXEMPLO LTDA", true},
    {"vencendo", "0A1B2C3D02", -355, 10, "12345678000195", "LOJA EXEMPLO LTDA", true},
    {"vencido", "0A1B2C3D03", -400, -5, "12345678000195", "LOJA EXEMPLO LTDA", true},
    {"futuro", "0A1B2C3D04", 3, 365, "12345678000195", "LOJA EXEMPLO LTDA", true},
    {"semchave", "0A1B2C3D05", -10, 300, "12345678000195", "LOJA EXEMPLO LTDA", false},
    {"outrocnpj", "0A1B2C3D06", -10, 300, "98765432000110", "OUTRA LOJA LTDA", true},
    {"cnnome", "0A1B2C3D07", -10, 300, "", "LOJA EXEMPLO LTDA:12345678000195", true},
    // DER puts a zero byte before a serial whose first bit is set.
    {"bitalto", "8F1B2C3D08", -10, 300, "12345678000195", "LOJA EXEMPLO LTDA", true},
};

} // namespace

// One NSS store and one temporary folder are built in initTestCase and shared by every slot. Each
// slot opens its own TillSystem on them.
class TestCheckTill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void certificatesFound_data();
    void certificatesFound();
    void certificateChecks_data();
    void certificateChecks();
    void aStoreThatIsNotThere();
    void pathsOfThisMachine();
    void issuerWithAndWithoutCnpj_data();
    void issuerWithAndWithoutCnpj();
    void backofficeAnswersOrNot();

private:
    // Runs checkSettings on a row whose every path is valid, after applying rowChanges to it.
    store::CheckReport check(const QStringList& rowChanges, const store::IssuerFacts& issuer);

    NssTestStore m_store;
    // Holds the till's folders, logo.png and leiame.txt. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_files;
    // Both notAfter and the daysLeft comparisons are measured from this one instant. That keeps
    // the expected day counts independent of how long the run takes.
    QDateTime m_start;
};

void TestCheckTill::initTestCase()
{
    // A failed QVERIFY in initTestCase stops the whole test case before any slot runs.
    QVERIFY(m_store.isValid());
    QVERIFY(m_files.isValid());
    m_start = QDateTime::currentDateTimeUtc();
    const QDateTime today = QDateTime(m_start.date(), QTime(0, 0), Qt::UTC);
    try {
        m_store.create();
        for (const MadeCertificate& c : kCertificates) {
            NssTestStore::Made made;
            made.nickname = QString::fromLatin1(c.nickname);
            made.subject = QStringLiteral("/O=ICP-Brasil/CN=") + QString::fromLatin1(c.commonName);
            made.serialHex = QString::fromLatin1(c.serialHex);
            made.notBefore = today.addDays(c.startDays);
            // Example: endDays 10 gives 10 days and 1 hour after m_start, which is expected as 10
            // days left. For "vencido", -5 gives 4 days 23 hours ago, which certificatesFound
            // expects as -5.
            made.notAfter = m_start.addDays(c.endDays).addSecs(3600);
            made.sanCnpj = QString::fromLatin1(c.sanCnpj);
            made.withKey = c.withKey;
            m_store.addMade(made);
        }
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // The folders, logo and devices of a till that sells.
    for (const char* folder :
         {"canceladas", "contingencias", "transmitidas", "validadas", "pdf", "xml", "envio"})
        QVERIFY(QDir(m_files.path()).mkpath(QString::fromLatin1(folder)));
    // A real, readable PNG, so the logo check passes in the baseline row. leiame.txt is a text
    // file that pathsOfThisMachine gives where a folder, image or port is wanted.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(m_files.filePath("logo.png")));
    QFile text(m_files.filePath("leiame.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("não é imagem") > 0);
}

void TestCheckTill::certificatesFound_data()
{
    QTest::addColumn<QString>("serialHex");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("hasKey");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<int>("daysLeft");
    QTest::newRow("valid") << "0A1B2C3D01" << true << true << kCnpj << 200;
    QTest::newRow("expiring in 10 days") << "0A1B2C3D02" << true << true << kCnpj << 10;
    QTest::newRow("expired") << "0A1B2C3D03" << true << true << kCnpj << -5;
    QTest::newRow("without its key") << "0A1B2C3D05" << true << false << kCnpj << 300;
    QTest::newRow("another CNPJ") << "0A1B2C3D06" << true << true << "98765432000110" << 300;
    QTest::newRow("CNPJ in the common name") << "0A1B2C3D07" << true << true << kCnpj << 300;
    // DER adds a leading zero byte to this serial. The lookup must find the certificate both with
    // that byte and without it (next row).
    QTest::newRow("high bit, as the chooser gives it") << "008F1B2C3D08" << true << true << kCnpj << 300;
    QTest::newRow("high bit, as typed") << "8F1B2C3D08" << true << true << kCnpj << 300;
    // findCertificate returns nothing, so the slot returns before the other columns are read.
    QTest::newRow("not in the store") << "0A1B2C3D99" << false << false << QString() << 0;
}

void TestCheckTill::certificatesFound()
{
    QFETCH(QString, serialHex);
    QFETCH(bool, found);
    QFETCH(bool, hasKey);
    QFETCH(QString, cnpj);
    QFETCH(int, daysLeft);
    till::TillSystem till(m_store.folder());
    const std::optional<store::CertificateFacts> facts =
        till.findCertificate(QByteArray::fromHex(serialHex.toLatin1()));
    QCOMPARE(bool(facts), found);
    if (!found)
        return;
    QCOMPARE(facts->hasPrivateKey, hasKey);
    QCOMPARE(facts->cnpj, cnpj);
    // Counted from m_start rather than the current time, so a slow run still gets 200, 10 or -5.
    QCOMPARE(store::daysLeft(m_start, facts->notAfter), daysLeft);
}

store::CheckReport TestCheckTill::check(const QStringList& rowChanges, const store::IssuerFacts& issuer)
{
    const QString dir = m_files.path();
    QStringList changes = {"NFCE_PASTA_CANCELADAS=" + dir + "/canceladas",
                           "NFCE_PASTA_CONTINGENCIAS=" + dir + "/contingencias",
                           "NFCE_PASTA_TRANSMITIDAS=" + dir + "/transmitidas",
                           "NFCE_PASTA_VALIDADAS=" + dir + "/validadas",
                           "NFCE_PASTA_PDF=" + dir + "/pdf",
                           "PASTA_XML_COMPROVANTES=" + dir + "/xml",
                           "NFCE_PATHSALVAR=" + dir + "/envio",
                           "CAMINHO_LOGO=" + dir + "/logo.png",
                           "IMPRESSORA_PORTA=/dev/null",
                           "NFCE_NUMERO_SERIE_CERTIFICADO=0A1B2C3D01"};
    // Appended after the defaults. The tests rely on a later entry for the same key taking effect:
    // NFCE_PASTA_PDF=…/sumiu yields critico nfce-pasta-pdf.
    changes += rowChanges;
    till::TillSystem till(m_store.folder());
    return store::checkSettings(CheckRows::rowOf(CheckRows::withChanges(changes)), issuer, till);
}

// Issuer facts as a readable emitente row with a cnpj column would give them. The CNPJ is in
// formatted form, yet "valido", whose CNPJ is the bare kCnpj digits, draws no certificado-cnpj
// finding.
store::IssuerFacts issuerWithCnpj()
{
    store::IssuerFacts issuer;
    issuer.read = issuer.exists = issuer.hasCnpjColumn = true;
    issuer.cnpj = QStringLiteral("12.345.678/0001-95");
    return issuer;
}

// Flattens each finding to "<severity> <checkId> <message>". Callers then match the first two
// words with startsWith or section.
QStringList idsOf(const store::CheckReport& report)
{
    QStringList ids;
    for (const store::Finding& f : report.findings)
        ids << store::severityName(f.severity) + u' ' + QString::fromLatin1(f.checkId) + u' ' + f.message;
    return ids;
}

void TestCheckTill::certificateChecks_data()
{
    QTest::addColumn<QString>("serialHex");
    QTest::addColumn<QString>("expected"); // "<gravidade> <check id>", or empty for none
    QTest::newRow("valid") << "0A1B2C3D01" << QString();
    QTest::newRow("expiring in 10 days") << "0A1B2C3D02"
                                         << "aviso certificado-vencendo";
    QTest::newRow("expired") << "0A1B2C3D03"
                             << "critico certificado-validade";
    // A notBefore three days ahead is reported under the same id as an expired certificate.
    QTest::newRow("not yet valid") << "0A1B2C3D04"
                                   << "critico certificado-validade";
    QTest::newRow("without its key") << "0A1B2C3D05"
                                     << "critico certificado-chave";
    QTest::newRow("another CNPJ") << "0A1B2C3D06"
                                  << "critico certificado-cnpj";
    QTest::newRow("CNPJ in the common name") << "0A1B2C3D07" << QString();
    // An unknown serial is reported under the plain "certificado" id.
    QTest::newRow("not in the store") << "0A1B2C3D99"
                                      << "critico certificado";
}

void TestCheckTill::certificateChecks()
{
    QFETCH(QString, serialHex);
    QFETCH(QString, expected);
    // The row's serial replaces the baseline's "valido" serial, so the certificate is the only
    // thing that can be wrong.
    const store::CheckReport report = check({"NFCE_NUMERO_SERIE_CERTIFICADO=" + serialHex}, issuerWithCnpj());
    const QStringList found = idsOf(report);
    if (expected.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        QCOMPARE(found.size(), 1);
        // The trailing space stops "critico certificado" from also matching "critico
        // certificado-validade …".
        QVERIFY2(found[0].startsWith(expected + u' '), qPrintable(found[0]));
    }
}

// The store folder is never created. A direct lookup throws pdv::Error, while checkSettings
// reports the same failure as a critical "certificado" finding instead of throwing.
void TestCheckTill::aStoreThatIsNotThere()
{
    till::TillSystem till(m_files.filePath("sem-repositorio"));
    QVERIFY_THROWS_EXCEPTION(pdv::Error, till.findCertificate(QByteArray::fromHex("0A1B2C3D01")));
    const store::CheckReport report = store::checkSettings(
        CheckRows::rowOf(CheckRows::withChanges({"NFCE_NUMERO_SERIE_CERTIFICADO=0A1B2C3D01"})),
        issuerWithCnpj(), till);
    bool named = false;
    for (const store::Finding& f : report.findings)
        if (QByteArray(f.checkId) == "certificado")
            named = f.severity == store::Severity::Critical && f.message.contains("a pasta não existe");
    QVERIFY2(named, qPrintable(idsOf(report).join(u'\n')));
}

void TestCheckTill::pathsOfThisMachine()
{
    const QString dir = m_files.path();
    const QStringList found = idsOf(check(
        {"NFCE_PASTA_PDF=" + dir + "/sumiu", "NFCE_PASTA_VALIDADAS=" + dir + "/leiame.txt",
         "CAMINHO_LOGO=" + dir + "/leiame.txt", "IMPRESSORA_PORTA=" + dir + "/leiame.txt", "GAVETA_TIPO=#1",
         "GAVETA_PORTA=/dev/ttyPDV99", "HAB_IMG_PRODUTO=#0", "CAMINHO_IMG_PRODUTO=" + dir + "/xml"},
        issuerWithCnpj()));
    // Keeps only severity and id. QCOMPARE then also checks the order in which checkSettings
    // reports the findings.
    QStringList ids;
    for (const QString& f : found)
        ids << f.section(u' ', 0, 1);
    QCOMPARE(ids, (QStringList{"critico nfce-pasta-validadas", "critico nfce-pasta-pdf",
                               "aviso impressora-porta", "aviso gaveta-porta", "aviso logomarca"}));
    // By the order above, index 4 is the logomarca finding, caused by leiame.txt given as the
    // logo.
    QVERIFY2(found[4].contains("não é uma imagem legível"), qPrintable(found[4]));
    // The baseline with no changes must be clean. check runs a second time only to print the
    // findings if it is not.
    QVERIFY2(idsOf(check({}, issuerWithCnpj())).isEmpty(),
             qPrintable(idsOf(check({}, issuerWithCnpj())).join(u'\n')));
}

void TestCheckTill::issuerWithAndWithoutCnpj_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("hasCnpj");
    QTest::addColumn<QString>("cnpj");
    const QString withCnpj =
        "create table emitente (codigo integer not null primary key, filial varchar(100), cnpj varchar(18));"
        "insert into emitente values (1, 'Loja Centro', '12.345.678/0001-95');"
        "insert into emitente values (2, 'Loja Sem CNPJ', null);";
    const QString withoutCnpj =
        "create table emitente (codigo integer not null primary key, filial varchar(100));"
        "insert into emitente values (1, 'Loja Centro');";
    // code becomes ID_EMITENTE. read turns false only in the last row, where table emitente is
    // missing.
    QTest::newRow("with cnpj") << withCnpj << "1" << true << true << true << "12.345.678/0001-95";
    // The row exists and the column exists, but the value is NULL, so cnpj comes back as an empty
    // string.
    QTest::newRow("with cnpj, NULL") << withCnpj << "2" << true << true << true << QString();
    QTest::newRow("with cnpj, no such issuer") << withCnpj << "3" << true << false << true << QString();
    QTest::newRow("without cnpj") << withoutCnpj << "1" << true << true << false << QString();
    QTest::newRow("without cnpj, no such issuer")
        << withoutCnpj << "9" << true << false << false << QString();
    QTest::newRow("no emitente table") << "create table outra (x integer);"
                                       << "1" << false << false << false << QString();
}

void TestCheckTill::issuerWithAndWithoutCnpj()
{
    QFETCH(QString, sql);
    QFETCH(QString, code);
    QFETCH(bool, read);
    QFETCH(bool, exists);
    QFETCH(bool, hasCnpj);
    QFETCH(QString, cnpj);
    // Builds a fresh Firebird database from the row's sql and returns its path.
    const QString path = FirebirdTestDb::create(QStringLiteral("chk_emitente"), sql);
    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    connection.open();
    db::Query issuers(connection, QStringLiteral("qr_emitente"));
    const store::IssuerFacts facts = store::readIssuerFacts(issuers, code);
    // Closed right after reading, because the settings check below uses only the facts it
    // returned.
    connection.close();
    QCOMPARE(facts.read, read);
    QCOMPARE(facts.exists, exists);
    QCOMPARE(facts.hasCnpjColumn, hasCnpj);
    QCOMPARE(facts.cnpj, cnpj);
    if (!read)
        QVERIFY2(facts.failure.contains("EMITENTE", Qt::CaseInsensitive), qPrintable(facts.failure));

    // The certificate of another CNPJ is a finding only where the column is.
    const store::CheckReport report =
        check({"NFCE_NUMERO_SERIE_CERTIFICADO=0A1B2C3D06", "ID_EMITENTE=" + code}, facts);
    const QStringList found = idsOf(report);
    // The spaces around the id keep other ids containing "certificado-cnpj" from counting.
    const bool cnpjFinding = found.filter(" certificado-cnpj ").size() == 1;
    // The "outrocnpj" certificate is a finding wherever the issuer row exists and the column
    // exists. That includes row 2, whose cnpj is NULL.
    QCOMPARE(cnpjFinding, exists && hasCnpj);
}

void TestCheckTill::backofficeAnswersOrNot()
{
    till::TillSystem till(m_store.folder(), 3);
    // An empty string means the back office answered.
    QCOMPARE(till.backofficeFailure(MariaDbTestDb::host(), MariaDbTestDb::database()), QString());

    // The server answers, and refuses: the client's reason is the finding's.
    const QString refused =
        till.backofficeFailure(MariaDbTestDb::host(), QStringLiteral("nao_existe_retaguarda"));
    // The MariaDB client's refusal is passed through, so it names the missing database.
    QVERIFY2(refused.contains("nao_existe_retaguarda"), qPrintable(refused));
}

QTEST_GUILESS_MAIN(TestCheckTill)
#include "tst_check_till.moc"
