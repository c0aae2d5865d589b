// pdvconfig frota as a technician or a monitoring system runs it: the real
// program on a folder of conferir --json answers, one per till, named after
// the till. The fleet's own findings (two tills of one issuer on one series,
// one till number twice in a store, old answers, files that are no answer),
// the monitoring convention, and the page opened in headless Chromium.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one child run; the defaults (exit -1, empty texts) mean it never started, timed out or
// did not exit normally.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

// Waits up to timeoutMs, two minutes by default, and returns a default Run on any failure, so a
// crash shows up as exit -1 in the callers' comparisons. The output is read only after the process
// ends.
Run runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs) ||
        process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// One till as conferir --json answers for it.
struct Till
{
    // Used both as the file's base name in the fleet folder and as the "maquina" field of the
    // answer.
    QString name;
    QString state = QStringLiteral("OK");
    QString cnpj = QStringLiteral("12345678000190");
    QString series = QStringLiteral("1");
    QString tillCode = QStringLiteral("1");
    QString mode = QStringLiteral("NFCE");
    QString environment = QStringLiteral("producao");
    // Hours before now written into "conferido_em"; the product in seconds is truncated to qint64,
    // so 30 gives 108000 seconds, past the 24 h that frota accepts by default in the rows below.
    double hoursAgo = 1;
    // Days from now written into "certificado_validade".
    int certificateDays = 200;
    QString version = QStringLiteral("1.1.0");
};

// Builds what conferir --json would print: estado, achados and the caixa facts, with times in UTC
// ISO form. Only a CRITICAL state gets a finding (the empty CSC token); every other state has an
// empty achados array.
QByteArray answer(const Till& till)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray findings;
    if (till.state == QLatin1String("CRITICAL"))
        findings.append(QJsonObject{{"coluna", "NFCE_TOKEN"},
                                    {"rotulo", "Token"},
                                    {"gravidade", "critico"},
                                    {"mensagem", "CSC vazio"}});
    const QJsonObject facts{
        {"maquina", till.name},
        {"versao", till.version},
        {"conferido_em", now.addSecs(qint64(-till.hoursAgo * 3600)).toString(Qt::ISODate)},
        {"serie", till.series},
        {"numero", "000123"},
        {"cod_caixa", till.tillCode},
        {"modo", till.mode},
        {"ambiente", till.environment},
        {"cnpj", till.cnpj},
        {"certificado_validade", now.addDays(till.certificateDays).toString(Qt::ISODate)}};
    return QJsonDocument(QJsonObject{{"estado", till.state}, {"achados", findings}, {"caixa", facts}})
        .toJson();
}

// A failed open records the failure and returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Needed so QList<Till> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Till>)

class TestFleet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findings_data();
    void findings();
    void json();
    void unreadableFleet_data();
    void unreadableFleet();
    void pageInChromium();

private:
    // A fresh folder holding the tills' answers and the extra files.
    QString fleetOf(const QList<Till>& tills, const QMap<QString, QByteArray>& extra = {});

    // pdvconfig inside the folder named by PDV_BUILD_DIR.
    QString m_program;
    // One temporary folder for the whole run; each fleet folder and the HTML page live inside it.
    QTemporaryDir m_work;
    // Numbers the folders frota1, frota2 and so on, so no two calls share files.
    int m_folders = 0;
};

// Stops every test at once when the program is missing, rather than letting each run fail with
// exit -1.
void TestFleet::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_program = qEnvironmentVariable("PDV_BUILD_DIR") + QStringLiteral("/pdvconfig");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
}

QString TestFleet::fleetOf(const QList<Till>& tills, const QMap<QString, QByteArray>& extra)
{
    const QString folder = m_work.filePath(QStringLiteral("frota%1").arg(++m_folders));
    QDir().mkpath(folder);
    for (const Till& till : tills)
        writeFile(folder + u'/' + till.name + QStringLiteral(".json"), answer(till));
    // Extra files are written after the answers, so an extra file with a till's file name would
    // replace that answer.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        writeFile(folder + u'/' + it.key(), it.value());
    return folder;
}

void TestFleet::findings_data()
{
    QTest::addColumn<QList<Till>>("tills");
    QTest::addColumn<QStringList>("extra"); // file names, holding no answer
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("firstLine"); // its start
    QTest::addColumn<QStringList>("lines"); // further lines, each whole

    // The three tills differ in series and till number but share the default CNPJ, production
    // environment and NFC-e mode, so they trigger no fleet finding.
    Till a{"caixa1"}, b{"caixa2"}, c{"caixa3"};
    b.series = "2", b.tillCode = "2";
    c.series = "3", c.tillCode = "3";
    // The rows show the monitoring convention: exit 0 for OK, 1 for WARNING, 2 for CRITICAL, and 3
    // for UNKNOWN when the fleet cannot be read.
    QTest::newRow("all well")
        << QList<Till>{a, b, c} << QStringList() << QStringList() << 0
        << "PDVCONFIG OK - 3 caixas: 3 OK | caixas=3 ok=3 warning=0 critical=0 unknown=0"
        << QStringList{"Versões: 1.1.0 (3)"};

    // Written "001" on one till and "1" on the other: one series.
    Till twin = b;
    // Same CNPJ, environment and mode as caixa1, with series "001" against "1", which frota must
    // read as one series.
    twin.series = "001";
    Till stale = c;
    // 30 hours exceeds the default 24 h, so caixa3's answer is reported as old while still counted
    // as OK.
    stale.hoursAgo = 30;
    // Extra files hold {"estado": "talvez"}, so notas.json is JSON but not an answer, and
    // leia-me.txt fails on its extension. The series clash alone makes the exit 2.
    QTest::newRow("duplicate series, a stale answer and a foreign file")
        << QList<Till>{a, twin, stale} << QStringList{"notas.json", "leia-me.txt"} << QStringList() << 2
        << "PDVCONFIG CRITICAL - série 1 do CNPJ 12.345.678/0001-90 (produção) em 2 caixas NFC-e: caixa1 e "
           "caixa2; os números se repetem e a SEFAZ rejeita a segunda nota (539); 3 caixas: 3 OK; mais 2 "
           "achados da frota | "
        << QStringList{
               "CRÍTICO frota: série 1 do CNPJ 12.345.678/0001-90 (produção) em 2 caixas NFC-e: caixa1 e "
               "caixa2; "
               "os números se repetem e a SEFAZ rejeita a segunda nota (539)",
               "AVISO frota: 1 resposta com mais de 24 h: caixa3",
               "AVISO frota: 2 arquivos que não são resposta de conferir: leia-me.txt: não termina em .json; "
               "notas.json: não é uma resposta de pdvconfig conferir --json"};

    // With --idade-maxima 48, the 30-hour answer is fresh and nothing else is wrong, so the result
    // is OK.
    QTest::newRow("a longer age makes the answer fresh")
        << QList<Till>{a, b, stale} << QStringList() << QStringList{"--idade-maxima", "48"} << 0
        << "PDVCONFIG OK - 3 caixas: 3 OK" << QStringList();

    // Another issuer, another environment, a SAT till: no two NFC-e tills
    // number one series of one issuer.
    Till otherIssuer = b, testing = c, sat{"caixa4"};
    // Each of these shares series 1 with caixa1 but differs in exactly one of CNPJ, environment or
    // mode (the SAT till keeps the default series "1").
    otherIssuer.series = "1", otherIssuer.cnpj = "98765432000110";
    testing.series = "1", testing.environment = "homologacao";
    sat.mode = "SAT", sat.tillCode = "4";
    QTest::newRow("one series, but not one numbering")
        << QList<Till>{a, otherIssuer, testing, sat} << QStringList() << QStringList() << 0
        << "PDVCONFIG OK - 4 caixas: 4 OK" << QStringList();

    Till sameCode = b;
    // Same till number as caixa1 in the same CNPJ but a different series, so only the warning
    // applies and the exit is 1.
    sameCode.tillCode = "1";
    QTest::newRow("one till number twice in a store")
        << QList<Till>{a, sameCode, c} << QStringList() << QStringList() << 1
        << "PDVCONFIG WARNING - COD_CAIXA 1 em 2 caixas do CNPJ 12.345.678/0001-90: caixa1 e caixa2"
        << QStringList{"AVISO frota: COD_CAIXA 1 em 2 caixas do CNPJ 12.345.678/0001-90: caixa1 e caixa2"};

    Till unknown = c;
    // One UNKNOWN till makes the fleet WARNING with exit 1; exit 3 is kept for a fleet that cannot
    // be read.
    unknown.state = "UNKNOWN";
    QTest::newRow("a till that could not be checked")
        << QList<Till>{a, b, unknown} << QStringList() << QStringList() << 1
        << "PDVCONFIG WARNING - 3 caixas: 1 UNKNOWN, 2 OK | " << QStringList();

    // The CRITICAL line joins the finding's coluna and mensagem from answer(). The expected date
    // uses the same UTC day arithmetic as the certificate field.
    Till critical = c, soon = b;
    critical.state = "CRITICAL";
    soon.certificateDays = 20;
    soon.version = "1.0.9";
    const QString soonDate = QDateTime::currentDateTimeUtc().addDays(20).date().toString(Qt::ISODate);
    QTest::newRow("a critical till, a certificate ending, two versions")
        << QList<Till>{a, soon, critical} << QStringList() << QStringList() << 2
        << "PDVCONFIG CRITICAL - 3 caixas: 1 CRITICAL, 2 OK | "
        << QStringList{"CRITICAL caixa3: NFCE_TOKEN: CSC vazio", "Versões: 1.0.9 (1), 1.1.0 (2)",
                       QStringLiteral("Certificado vence em %1 (20 dias, CNPJ 12345678000190): caixa2")
                           .arg(soonDate)};
}

// The first line is matched by its start only, so the variable perfdata may follow; each further
// line must appear whole somewhere in the output, and stderr must stay empty.
void TestFleet::findings()
{
    QFETCH(QList<Till>, tills);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, options);
    QFETCH(int, exit);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, lines);
    QMap<QString, QByteArray> files;
    for (const QString& name : extra)
        files.insert(name, "{\"estado\": \"talvez\"}\n");
    const QString folder = fleetOf(tills, files);
    const Run run = runProgram(m_program, QStringList{"frota", folder} + options);
    QCOMPARE(run.exit, exit);
    QCOMPARE(run.err, QString());
    const QStringList out = run.out.split(u'\n');
    QVERIFY2(out.first().startsWith(firstLine), qPrintable(run.out));
    for (const QString& line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + QStringLiteral("\n---\n") + run.out));
}

void TestFleet::json()
{
    // caixa1 and caixa2 keep the default series and till number, so they clash on both. caixa2 is
    // WARNING and caixa3's certificate ends in 10 days.
    Till a{"caixa1"}, b{"caixa2"}, c{"caixa3"};
    b.state = "WARNING";
    c.tillCode = "3", c.series = "3", c.certificateDays = 10;
    const Run run = runProgram(m_program, {"frota", fleetOf({a, b, c}), "--json"});
    QCOMPARE(run.exit, 2); // caixa1 and caixa2 on series 1
    const QJsonObject fleet = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(fleet.value("estado").toString(), QStringLiteral("CRITICAL"));
    // Every state appears as a key, with 0 when no till has it.
    QCOMPARE(fleet.value("por_estado").toObject(),
             (QJsonObject{{"OK", 2}, {"WARNING", 1}, {"CRITICAL", 0}, {"UNKNOWN", 0}}));
    QCOMPARE(fleet.value("por_versao").toObject(), QJsonObject({{"1.1.0", 3}}));
    // Although caixa1 and caixa2 also share COD_CAIXA 1, the critical series finding is the first
    // entry here.
    const QJsonObject first = fleet.value("achados_da_frota").toArray().first().toObject();
    QCOMPARE(first.value("gravidade").toString(), QStringLiteral("critico"));
    QCOMPARE(first.value("caixas").toArray(), QJsonArray({"caixa1", "caixa2"}));
    const QJsonArray expiries = fleet.value("vencimentos").toArray();
    QCOMPARE(expiries.size(), 1);
    QCOMPARE(expiries.first().toObject().value("caixas").toArray(), QJsonArray({"caixa3"}));
    QCOMPARE(expiries.first().toObject().value("dias").toInt(), 10);
    QCOMPARE(fleet.value("caixas").toArray().size(), 3);
}

// Runs after initTestCase, so m_work already exists. "vazia" is created empty here, while
// "nao-existe" is never created.
void TestFleet::unreadableFleet_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    const QString missing = m_work.filePath(QStringLiteral("nao-existe"));
    QDir().mkpath(m_work.filePath(QStringLiteral("vazia")));
    QTest::newRow("no folder") << QStringList{"frota", missing}
                               << QStringLiteral(
                                      "PDVCONFIG UNKNOWN - não foi possível ler a frota: %1 não é uma "
                                      "pasta.\n")
                                      .arg(missing);
    QTest::newRow("no answer") << QStringList{"frota", m_work.filePath(QStringLiteral("vazia"))}
                               << QStringLiteral(
                                      "PDVCONFIG UNKNOWN - não foi possível ler a frota: a pasta %1 não "
                                      "tem nenhuma resposta de conferir.\n")
                                      .arg(m_work.filePath(QStringLiteral("vazia")));
    // The option is checked before the folder is used, and the message echoes the bad value.
    QTest::newRow("a wrong age") << QStringList{"frota", m_work.path(), "--idade-maxima", "ontem"}
                                 << QStringLiteral(
                                        "PDVCONFIG UNKNOWN - não foi possível ler a frota: --idade-maxima "
                                        "espera horas, um número maior que zero; veio \"ontem\".\n");
    QTest::newRow("a wrong option") << QStringList{"frota", m_work.path(), "--servidor", "x"}
                                    << QStringLiteral(
                                           "PDVCONFIG UNKNOWN - não foi possível ler a frota: A opção "
                                           "--servidor não vale para frota. Veja pdvconfig --help.\n");
}

// Every unreadable case exits 3 and prints exactly one line on stdout, with nothing on stderr.
void TestFleet::unreadableFleet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const Run run = runProgram(m_program, arguments);
    QCOMPARE(run.exit, 3);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, QString());
}

// The page as a browser shows it, from a file, with no network: every till
// on it, the fleet's findings before the tills, the chart drawn in the page.
void TestFleet::pageInChromium()
{
    QList<Till> tills;
    for (int i = 1; i <= 12; ++i) {
        // Names hold "." and angle brackets (i % 3 gives loja<1>, loja<2>, loja<0>), so the page
        // must escape them for the cells to match.
        Till till{QStringLiteral("caixa%1.loja<%2>").arg(i).arg(i % 3)};
        till.series = QString::number(i);
        till.tillCode = QString::number(i);
        tills << till;
    }
    // caixa5 moves to series 1, the same as caixa1 under one CNPJ and environment, which gives the
    // critical series finding and exit 2.
    tills[4].series = "1";
    // caixa8's certificate ends in 15 days, filling the certificates section.
    tills[7].certificateDays = 15;
    const QString page = m_work.filePath(QStringLiteral("frota.html"));
    const Run made = runProgram(m_program, {"frota", fleetOf(tills), "--html", page});
    QCOMPARE(made.exit, 2);

    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Nothing to fetch: no script, no stylesheet, image, font or frame from elsewhere.
    for (const char* outside : {"<script", "<link", "<img", "<iframe", "url(", "@import", "src=", "href="})
        QVERIFY2(!html.contains(QLatin1String(outside), Qt::CaseInsensitive), outside);

    // A fresh profile keeps the browser from reusing any earlier state.
    QTemporaryDir profile;
    QVERIFY(profile.isValid());
    // The flags keep headless Chromium from networking, syncing or updating; --dump-dom prints the
    // DOM after load on stdout, which runProgram collects.
    const Run browser =
        runProgram(QStringLiteral("chromium"),
                   {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--no-first-run",
                    "--user-data-dir=" + profile.path(), "--dump-dom", QUrl::fromLocalFile(page).toString()});
    QVERIFY2(browser.exit == 0, qPrintable(browser.err));
    const QString dom = browser.out;
    // The chart must exist in the DOM as an SVG element.
    QVERIFY2(dom.contains("<svg"), qPrintable(dom.left(2000)));
    for (const Till& till : tills)
        QVERIFY2(dom.contains(QStringLiteral("<td>%1</td>").arg(till.name.toHtmlEscaped())),
                 qPrintable(till.name));
    // The fleet finding must come after the page start and before the caixas section, as must the
    // certificates section.
    const qsizetype fleetFinding = dom.indexOf("série 1 do CNPJ 12.345.678/0001-90");
    QVERIFY(fleetFinding > 0);
    QVERIFY(fleetFinding < dom.indexOf("id=\"caixas\""));
    QVERIFY(dom.indexOf("id=\"certificados\"") < dom.indexOf("id=\"caixas\""));
    QVERIFY(dom.contains(QStringLiteral("<td>%1</td>").arg(tills[7].name.toHtmlEscaped())));
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
