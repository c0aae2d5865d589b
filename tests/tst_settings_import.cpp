// The commands exportar and comparar on real Firebird databases, run in process
// with the chain ending on the test's own database: a bad file is refused
// before anything is compared; comparar's exit codes; --servidor reaches the
// server under another name.
#include "app/Commands.h"
#include "store/SettingsCatalogue.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsRows.h"

#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace {

struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

QString readAll(std::FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        bytes.append(buffer, qsizetype(n));
    std::fclose(stream);
    return QString::fromUtf8(bytes);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray fileWith(const QByteArray& columns)
{
    return "{\"formato\": \"pdvconfig-parametros/1\", \"colunas\": {" + columns + "}}";
}

} // namespace

class TestSettingsImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void badFileWritesNothing_data();
    void badFileWritesNothing();
    void compareExitCodes();
    void serverUnderAnotherName_data();
    void serverUnderAnotherName();

private:
    Run run(const QStringList& arguments, const QString& database, const QByteArray& input = {});

    QTemporaryDir m_work;
    QString m_busy; // the busy terminal's row, wide types, WIN1252
};

Run TestSettingsImport::run(const QStringList& arguments, const QString& database, const QByteArray& input)
{
    CommandSetup setup;
    setup.profiles = FirebirdTestDb::chainTo(database);
    setup.in = std::tmpfile();
    setup.out = std::tmpfile();
    setup.err = std::tmpfile();
    std::fwrite(input.constData(), 1, size_t(input.size()), setup.in);
    std::rewind(setup.in);
    Run result;
    result.exit = runCommandLine(arguments, setup);
    std::fclose(setup.in);
    result.out = readAll(setup.out);
    result.err = readAll(setup.err);
    return result;
}

void TestSettingsImport::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_busy = SettingsRows::create(QStringLiteral("import_busy"), QStringLiteral("WIN1252"), true, true);
}

void TestSettingsImport::badFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // Each file also changes NFCE_NUMERO: still nothing is compared.
    const QByteArray good = "\"NFCE_NUMERO\": \"999999\", ";
    QTest::newRow("not JSON") << QByteArray("{\"formato\": ") << "O arquivo não é um JSON válido";
    QTest::newRow("not this format") << QByteArray("{\"formato\": \"outro/1\", \"colunas\": {}}")
                                     << "não é um arquivo de parâmetros do pdvconfig";
    QTest::newRow("newer format") << QByteArray("{\"formato\": \"pdvconfig-parametros/2\", \"colunas\": {}}")
                                  << "mais novo que o que este pdvconfig lê";
    QTest::newRow("unknown column") << fileWith(good + "\"COR_DA_TELA\": 1")
                                    << "Coluna COR_DA_TELA: não é uma coluna dos parâmetros do terminal.";
    QTest::newRow("text for an integer") << fileWith(good + "\"NFCE_AMBIENTE\": \"1\"")
                                         << "Coluna NFCE_AMBIENTE: espera um número inteiro; o arquivo traz "
                                            "o texto \"1\".";
    QTest::newRow("fraction for an integer") << fileWith(good + "\"NFCE_AMBIENTE\": 1.5")
                                             << "Coluna NFCE_AMBIENTE: espera um número inteiro; o arquivo "
                                                "traz 1.5.";
    QTest::newRow("integer beyond SMALLINT")
        << fileWith(good + "\"NFCE_FORMA_EMISSAO\": 70000")
        << "Coluna NFCE_FORMA_EMISSAO: o número 70000 não cabe na coluna "
           "(de -32768 a 32767).";
    QTest::newRow("number for a text")
        << fileWith(good + "\"NFCE_SERIE\": 1") << "Coluna NFCE_SERIE: espera um texto; o arquivo traz 1.";
    QTest::newRow("null where the key is") << fileWith(good + "\"ID\": null") << "Coluna ID:";
    QTest::newRow("character outside WIN1252")
        << fileWith(good + "\"NFCE_PASTA_PDF\": \"C:\\\\PDF \\u03a9 ok\"")
        << "Coluna NFCE_PASTA_PDF: o texto tem caracteres que o conjunto de caracteres WIN1252 do banco não "
           "guarda (Ω).";
    QTest::newRow("secret outside WIN1252 is not repeated")
        << fileWith(good + "\"NFCE_TOKEN\": \"\\u03a9\"")
        << "Coluna NFCE_TOKEN: o texto tem caracteres que o conjunto de caracteres WIN1252 do banco não "
           "guarda (não mostrados).";
    QTest::newRow("text longer than its column") << fileWith(good + "\"NFCE_UF\": \"SP RJ\"")
                                                 << "Coluna NFCE_UF: o texto tem 5 caracteres e a coluna "
                                                    "guarda no máximo 4.";
    QTest::newRow("more decimal places than the column")
        << fileWith(good + "\"LIMITE_PRECO\": \"1.23456\"")
        << "Coluna LIMITE_PRECO: \"1.23456\" tem mais casas decimais do que as 4 da coluna.";
    QTest::newRow("decimal as a fraction number")
        << fileWith(good + "\"LIMITE_PRECO\": 1.5")
        << "Coluna LIMITE_PRECO: espera um número decimal escrito como texto";
}

void TestSettingsImport::badFileWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const store::SettingsRow before = SettingsRows::read(m_busy);
    const QString path = m_work.filePath(QStringLiteral("bad.json"));
    writeFile(path, file);
    for (const char* command : {"comparar"}) {
        const Run result = run({command, path}, m_busy);
        QCOMPARE(result.exit, 2);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.startsWith("pdvconfig: ") && result.err.contains(message),
                 qPrintable(result.err));
        QCOMPARE(result.err.count(u'\n'), 1);
    }
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_busy)), QString());
}

void TestSettingsImport::compareExitCodes()
{
    const Run exported = run({"exportar", "-"}, m_busy);
    QCOMPARE(exported.exit, 0);
    const QByteArray same = exported.out.toUtf8();

    Run compared = run({"comparar", "-"}, m_busy, same);
    QCOMPARE(compared.exit, 0);
    QCOMPARE(compared.out, QStringLiteral("Nenhuma diferença: o banco tem os valores do arquivo.\n"));
    QCOMPARE(compared.err, QString());

    QByteArray other = same;
    other.replace("\"NFCE_NUMERO\": \"000123\"", "\"NFCE_NUMERO\": \"000124\"");
    other.replace("\"NFCE_TOKEN\": \"A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF\"", "\"NFCE_TOKEN\": \"outro\"");
    other.replace("\"HOST_POSTO\": \"posto.local\"", "\"HOST_POSTO\": null");
    const store::SettingsRow before = SettingsRows::read(m_busy);
    compared = run({"comparar", "-"}, m_busy, other);
    QCOMPARE(compared.exit, 1);
    QCOMPARE(compared.out, QStringLiteral("NFCE_NUMERO: \"000123\" → \"000124\"\n"
                                          "NFCE_TOKEN: (secreto) → (secreto)\n"
                                          "HOST_POSTO: \"posto.local\" → null\n"));
    QCOMPARE(compared.err, QString());
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_busy)), QString());

    compared = run({"comparar", m_work.filePath(QStringLiteral("nao-existe.json"))}, m_busy);
    QCOMPARE(compared.exit, 2);
    QVERIFY2(compared.err.contains("o arquivo não existe"), qPrintable(compared.err));
}

void TestSettingsImport::serverUnderAnotherName_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("loopback address") << QStringLiteral("127.0.0.1");
    QTest::newRow("this machine's name") << QHostInfo::localHostName();
}

void TestSettingsImport::serverUnderAnotherName()
{
    QFETCH(QString, server);
    const Run exported = run({"exportar", "-", "--servidor", server}, m_busy);
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    const QJsonObject file = QJsonDocument::fromJson(exported.out.toUtf8()).object();
    QCOMPARE(file.value("origem").toObject().value("servidor").toString(), server);
    QCOMPARE(file.value("origem").toObject().value("modo").toString(), QStringLiteral("Firebird"));
    QCOMPARE(file.value("colunas").toObject().value("NFCE_NUMERO").toString(), QStringLiteral("000123"));

    // A name nothing answers to: the Firebird stage's failure, and nothing else.
    const Run failed = run({"exportar", "-", "--servidor=nao-existe.invalid"}, m_busy);
    QCOMPARE(failed.exit, 2);
    QCOMPARE(failed.out, QString());
    QVERIFY2(failed.err.startsWith("pdvconfig: "), qPrintable(failed.err));
}

QTEST_GUILESS_MAIN(TestSettingsImport)
#include "tst_settings_import.moc"
