// The commands exportar, comparar and importar on real Firebird databases, run
// in process with the chain ending on the test's own database: the file carries
// a row byte for byte from a WIN1252 database to a UTF8 one and back; a bad
// file writes nothing; comparar's exit codes; an import writes the file's
// columns alone, keeps a copy first, and importing that copy undoes it;
// --servidor reaches the server under another name.
#include "cli/CommandLine.h"
#include "store/SettingsCatalogue.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsFileText.h"
#include "support/SettingsRows.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>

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

// The permission bits, as ls shows them.
int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The "colunas" object of a file, as its text: two files that hold the same
// values have the same text.
QByteArray columnsText(const QByteArray& file)
{
    const qsizetype at = file.indexOf("\"colunas\"");
    return at < 0 ? QByteArray() : file.mid(at);
}

// The line a command prints first, once the database answered.
QString reachedLine(const QString& database)
{
    return QStringLiteral("pdvconfig: banco do terminal: Firebird em localhost (porta 3050), banco %1\n")
        .arg(database);
}

using SettingsFileText::fileWith;

} // namespace

class TestSettingsImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roundTripThroughAUtf8Database();
    void badFileWritesNothing_data();
    void badFileWritesNothing();
    void compareExitCodes();
    void importWritesOnlyTheFileColumnsAndCopyUndoesIt();
    void emptyTableGetsANewRow();
    void serverUnderAnotherName_data();
    void serverUnderAnotherName();
    void modePinned_data();
    void modePinned();

private:
    Run run(const QStringList& arguments, const QString& database, const QByteArray& input = {});
    QStringList copies() const;

    QTemporaryDir m_work;
    QString m_copies;
    QString m_busy; // the busy terminal's row, wide types, WIN1252
};

Run TestSettingsImport::run(const QStringList& arguments, const QString& database, const QByteArray& input)
{
    cli::CommandSetup setup;
    setup.profiles = FirebirdTestDb::chainTo(database);
    setup.copiesFolder = m_copies;
    setup.in = std::tmpfile();
    setup.out = std::tmpfile();
    setup.err = std::tmpfile();
    std::fwrite(input.constData(), 1, size_t(input.size()), setup.in);
    std::rewind(setup.in);
    Run result;
    result.exit = cli::runCommandLine(arguments, setup);
    std::fclose(setup.in);
    result.out = readAll(setup.out);
    result.err = readAll(setup.err);
    return result;
}

QStringList TestSettingsImport::copies() const
{
    return QDir(m_copies).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TestSettingsImport::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_busy = SettingsRows::create(QStringLiteral("import_busy"), QStringLiteral("WIN1252"), true, true);
}

void TestSettingsImport::init()
{
    m_copies = m_work.filePath(QStringLiteral("copias-%1").arg(QTest::currentTestFunction()));
    QDir(m_copies).removeRecursively();
}

void TestSettingsImport::roundTripThroughAUtf8Database()
{
    // Accents, a CR LF memo, a lone-LF memo, NULL, an empty text, an exact
    // decimal and an integer a double cannot hold.
    const QString edits = QStringLiteral(
        "update PARAMETROS set HOST_POSTO = NULL, EMAIL_ENDREC = '', LIMITE_PRECO = 12345678901234.5678, "
        "ID_EMITENTE = 9007199254740993, NFCE_PASTA_PDF = 'C:\\NFCe\\PDF € ção', "
        "TEXTO_RODAPE = 'Obrigado!' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Volte' || ASCII_CHAR(10) || "
        "'já';");
    const QString source =
        SettingsRows::create(QStringLiteral("import_source"), QStringLiteral("WIN1252"), true, true, edits);
    const QString utf8 =
        SettingsRows::create(QStringLiteral("import_utf8"), QStringLiteral("UTF8"), true, false);
    const QString back =
        SettingsRows::create(QStringLiteral("import_back"), QStringLiteral("WIN1252"), true, true);

    const QString sourceFile = m_work.filePath(QStringLiteral("source.json"));
    Run exported = run({"exportar", sourceFile}, source);
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    QCOMPARE(exported.err, reachedLine(source));
    QCOMPARE(modeOf(sourceFile), 0600);
    const QByteArray sourceJson = readFile(sourceFile);
    QVERIFY(sourceJson.contains("\"LIMITE_PRECO\": \"12345678901234.5678\""));
    QVERIFY(sourceJson.contains("\"ID_EMITENTE\": 9007199254740993,"));
    QVERIFY(sourceJson.contains("\"TEXTO_RODAPE\": \"Obrigado!\\r\\nVolte\\njá\""));
    QVERIFY(sourceJson.contains("\"HOST_POSTO\": null"));
    QVERIFY(sourceJson.contains("\"EMAIL_ENDREC\": \"\""));

    // Into the UTF8 database, whose table is empty: a new row.
    Run imported = run({"importar", sourceFile}, utf8);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QVERIFY2(imported.out.startsWith("A tabela PARAMETROS estava vazia"), qPrintable(imported.out));
    QCOMPARE(SettingsRows::rowCount(utf8), 1);

    // The UTF8 database's export holds the same values, to the character.
    exported = run({"exportar", "-"}, utf8);
    QCOMPARE(exported.exit, 0);
    const QByteArray utf8Json = exported.out.toUtf8();
    QCOMPARE(columnsText(utf8Json), columnsText(sourceJson));
    // Stored as that database's own bytes: "ê" is one byte in WIN1252, two in UTF-8.
    QVERIFY(SettingsRows::textBytes(source).value("NFCE_PASTA_CONTINGENCIAS").contains("\xEA"));
    QVERIFY(SettingsRows::textBytes(utf8).value("NFCE_PASTA_CONTINGENCIAS").contains("\xC3\xAA"));

    // And back into a WIN1252 database holding other values: the same bytes
    // as the source's, every column of the catalogue.
    writeFile(m_work.filePath(QStringLiteral("utf8.json")), utf8Json);
    imported = run({"importar", m_work.filePath(QStringLiteral("utf8.json"))}, back);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(SettingsRows::differences(SettingsRows::read(source), SettingsRows::read(back), true),
             QString());
    QCOMPARE(SettingsRows::textBytes(back), SettingsRows::textBytes(source));
}

// What the table's own columns say, as the server reports them: a SMALLINT's
// width, a column's character set and length, a NUMERIC's scale. The checks
// themselves, every kind of refusal, are tst_import_validation's.
void TestSettingsImport::badFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // Each file changes NFCE_NUMERO first: it must not be written either.
    const QByteArray good = "\"NFCE_NUMERO\": \"999999\", ";
    QTest::newRow("integer beyond SMALLINT")
        << fileWith(good + "\"NFCE_FORMA_EMISSAO\": 70000")
        << "Coluna NFCE_FORMA_EMISSAO: o número 70000 não cabe na coluna "
           "(de -32768 a 32767).";
    QTest::newRow("character outside WIN1252")
        << fileWith(good + "\"NFCE_PASTA_PDF\": \"C:\\\\PDF \\u03a9 ok\"")
        << "Coluna NFCE_PASTA_PDF: o texto tem caracteres que o conjunto de caracteres WIN1252 do banco não "
           "guarda (Ω).";
    QTest::newRow("text longer than its column") << fileWith(good + "\"NFCE_UF\": \"SP RJ\"")
                                                 << "Coluna NFCE_UF: o texto tem 5 caracteres e a coluna "
                                                    "guarda no máximo 4.";
    QTest::newRow("more decimal places than the column")
        << fileWith(good + "\"LIMITE_PRECO\": \"1.23456\"")
        << "Coluna LIMITE_PRECO: \"1.23456\" tem mais casas decimais do que as 4 da coluna.";
}

void TestSettingsImport::badFileWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const store::SettingsRow before = SettingsRows::read(m_busy);
    const QString path = m_work.filePath(QStringLiteral("bad.json"));
    writeFile(path, file);
    for (const char* command : {"importar", "comparar"}) {
        const Run result = run({command, path}, m_busy);
        QCOMPARE(result.exit, 2);
        QCOMPARE(result.out, QString());
        // The file is read before the database is reached: a file that is no
        // settings file fails alone; one that the table refuses names the
        // database first.
        QStringList lines = result.err.split(u'\n');
        QCOMPARE(lines.takeLast(), QString());
        QVERIFY2(lines.size() == 1 || (lines.size() == 2 && lines.first() + u'\n' == reachedLine(m_busy)),
                 qPrintable(result.err));
        QVERIFY2(lines.last().startsWith("pdvconfig: ") && lines.last().contains(message),
                 qPrintable(result.err));
    }
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_busy)), QString());
    QCOMPARE(copies(), QStringList());
}

void TestSettingsImport::compareExitCodes()
{
    const Run exported = run({"exportar", "-"}, m_busy);
    QCOMPARE(exported.exit, 0);
    const QByteArray same = exported.out.toUtf8();

    Run compared = run({"comparar", "-"}, m_busy, same);
    QCOMPARE(compared.exit, 0);
    QCOMPARE(compared.out, QStringLiteral("Nenhuma diferença: o banco tem os valores do arquivo.\n"));
    QCOMPARE(compared.err, reachedLine(m_busy));

    QByteArray other = same;
    other.replace("\"NFCE_NUMERO\": \"000123\"", "\"NFCE_NUMERO\": \"000124\"");
    other.replace("\"NFCE_TOKEN\": \"A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF\"", "\"NFCE_TOKEN\": \"outro\"");
    other.replace("\"HOST_POSTO\": \"posto.local\"", "\"HOST_POSTO\": null");
    // The SAT's activation code is as secret as the CSC.
    other.replace("\"COD_ATIV_SAT\": \"ativação-123\"", "\"COD_ATIV_SAT\": \"ativação-456\"");
    const store::SettingsRow before = SettingsRows::read(m_busy);
    compared = run({"comparar", "-"}, m_busy, other);
    QCOMPARE(compared.exit, 1);
    QCOMPARE(compared.out, QStringLiteral("NFCE_NUMERO: \"000123\" → \"000124\"\n"
                                          "NFCE_TOKEN: (secreto) → (secreto)\n"
                                          "COD_ATIV_SAT: (secreto) → (secreto)\n"
                                          "HOST_POSTO: \"posto.local\" → null\n"));
    QCOMPARE(compared.err, reachedLine(m_busy));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_busy)), QString());
    QCOMPARE(copies(), QStringList());

    compared = run({"comparar", m_work.filePath(QStringLiteral("nao-existe.json"))}, m_busy);
    QCOMPARE(compared.exit, 2);
    QVERIFY2(compared.err.contains("o arquivo não existe"), qPrintable(compared.err));

    // A folder given for the file is said to be a folder.
    compared = run({"comparar", m_work.path()}, m_busy);
    QCOMPARE(compared.exit, 2);
    QCOMPARE(compared.err,
             QStringLiteral("pdvconfig: Não foi possível ler %1: é uma pasta, não um arquivo.\n")
                 .arg(m_work.path()));
}

void TestSettingsImport::importWritesOnlyTheFileColumnsAndCopyUndoesIt()
{
    const QString database =
        SettingsRows::create(QStringLiteral("import_partial"), QStringLiteral("WIN1252"), true, true);
    const store::SettingsRow before = SettingsRows::read(database);
    const Run original = run({"exportar", "-"}, database);
    QCOMPARE(original.exit, 0);
    const QString path = m_work.filePath(QStringLiteral("partial.json"));
    // The till's own number is left out; the footer gets CR LF.
    writeFile(path, fileWith("\"nfce_numero\": \"000777\", \"TEXTO_RODAPE\": \"Volte\\r\\nsempre\", "
                             "\"NFCE_AMBIENTE\": 1"));
    Run imported = run({"importar", path}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(copies().size(), 1);
    const QString copy = m_copies + u'/' + copies().first();
    QCOMPARE(imported.out, QStringLiteral("NFCE_NUMERO: \"000123\" → \"000777\"\n"
                                          "TEXTO_RODAPE: \"Obrigado pela preferência\\nVolte sempre!\" → "
                                          "\"Volte\\r\\nsempre\"\n"
                                          "Cópia do que havia antes: %1\n")
                               .arg(copy));
    const store::SettingsRow after = SettingsRows::read(database);
    QCOMPARE(SettingsRows::differences(before, after),
             QStringLiteral(
                 "NFCE_NUMERO: \"000123\" | \"000777\"\n"
                 "TEXTO_RODAPE: \"Obrigado pela preferência\\nVolte sempre!\" | \"Volte\\r\\nsempre\""));

    // The copy: the row as it was, readable by its owner alone, in a folder of its own.
    QVERIFY(QFileInfo(copy).fileName().contains(QRegularExpression(
        "^[0-9]{6}_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.[0-9]{3}\\.json$")));
    QCOMPARE(modeOf(copy), 0600);
    QCOMPARE(modeOf(m_copies), 0700);
    QCOMPARE(columnsText(readFile(copy)), columnsText(original.out.toUtf8()));

    // Importing the copy undoes the import, and keeps a copy of its own first.
    imported = run({"importar", copy}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)), QString());
    QCOMPARE(SettingsRows::textBytes(database), SettingsRows::textBytes(m_busy));
    QCOMPARE(copies().size(), 2);

    // Nothing left to change: nothing written, no copy.
    imported = run({"importar", copy}, database);
    QCOMPARE(imported.exit, 0);
    QCOMPARE(imported.out, QStringLiteral("Nada a gravar: o banco já tem os valores do arquivo.\n"));
    QCOMPARE(copies().size(), 2);
}

void TestSettingsImport::emptyTableGetsANewRow()
{
    const QString database =
        SettingsRows::create(QStringLiteral("import_empty"), QStringLiteral("WIN1252"), false, false);
    const QString path = m_work.filePath(QStringLiteral("new.json"));
    writeFile(path, fileWith("\"NFCE_NUMERO\": \"000001\", \"HOST_POSTO\": null, \"COD_CAIXA\": 3"));
    const Run imported = run({"importar", path}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(imported.out, QStringLiteral("A tabela PARAMETROS estava vazia: uma linha nova foi criada.\n"
                                          "NFCE_NUMERO: null → \"000001\"\n"
                                          "COD_CAIXA: null → 3\n"));
    QCOMPARE(SettingsRows::rowCount(database), 1);
    const store::SettingsRow row = SettingsRows::read(database);
    QCOMPARE(row.field("NFCE_NUMERO").value(), db::Value(QStringLiteral("000001")));
    QCOMPARE(row.field("COD_CAIXA").value(), db::Value(qint64(3)));
    QVERIFY(db::isNull(row.field("HOST_POSTO").value()));
    // A column outside the file takes the database's default.
    QCOMPARE(row.field("OBSERVACAO").value(), db::Value(QStringLiteral("valor do banco")));
    QCOMPARE(copies(), QStringList()); // an empty table needs no copy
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

    // A name nothing answers to: each stage tried, its outcome, the usual
    // causes on a Firebird server, then the client's own text; nothing on stdout.
    const Run failed = run({"exportar", "-", "--servidor=nao-existe.invalid"}, m_busy);
    QCOMPARE(failed.exit, 2);
    QCOMPARE(failed.out, QString());
    QVERIFY2(failed.err.startsWith("pdvconfig: Nenhum banco do terminal respondeu. Tentativas:\n"
                                   "- SQL Server nao-existe.invalid\\VURAZOV, banco DATPDV: não respondeu ("),
             qPrintable(failed.err));
    for (const QString& line :
         {QStringLiteral("\n- SQL Server nao-existe.invalid\\SQLEXPRESS, banco DATPDV: não respondeu ("),
          QStringLiteral("\n- Firebird em nao-existe.invalid (porta 3050), banco %1: não respondeu")
              .arg(m_busy),
          QStringLiteral(
              "\n- o servidor Firebird não está rodando em nao-existe.invalid, ou não escuta a porta "
              "3050;\n"),
          QStringLiteral("não tem a linha de apelido \"%1 = /caminho/do/DATPDV.FDB\"").arg(m_busy),
          QStringLiteral("\n- a senha de SYSDBA no servidor não é a que o programa usa.\n")})
        QVERIFY2(failed.err.contains(line), qPrintable(line + u'\n' + failed.err));
}

void TestSettingsImport::modePinned_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("err");
    QTest::newRow("firebird") << "firebird" << 0 << reachedLine(m_busy);
    // No SQL Server here; pinned, the command does not fall back to Firebird.
    QTest::newRow("sqlserver")
        << "sqlserver" << 2
        << "pdvconfig: Nenhum banco do terminal respondeu (modo sqlserver). Tentativas:\n"
           "- SQL Server LOCALHOST\\VURAZOV, banco DATPDV: não respondeu (";
    QTest::newRow("unknown") << "mysql" << 2
                             << "pdvconfig: Modo desconhecido: mysql; use firebird ou sqlserver. Veja "
                                "pdvconfig --help.\n";
}

void TestSettingsImport::modePinned()
{
    QFETCH(QString, mode);
    QFETCH(int, exit);
    QFETCH(QString, err);
    const Run exported = run({"exportar", "-", "--modo", mode}, m_busy);
    QCOMPARE(exported.exit, exit);
    QVERIFY2(exported.err.startsWith(err), qPrintable(exported.err));
    QVERIFY2(!exported.err.contains("Firebird") || mode == QLatin1String("firebird"),
             qPrintable(exported.err));
    if (exit == 0)
        QCOMPARE(QJsonDocument::fromJson(exported.out.toUtf8()).object().value("origem").toObject(),
                 QJsonObject({{"modo", "Firebird"}, {"servidor", "localhost"}, {"banco", m_busy}}));
    else
        QCOMPARE(exported.out, QString());
}

QTEST_GUILESS_MAIN(TestSettingsImport)
#include "tst_settings_import.moc"
