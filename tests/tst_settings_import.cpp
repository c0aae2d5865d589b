// The commands exportar, comparar and importar on real Firebird databases, run
// in process with the chain ending on the test's own database: the file carries
// a row byte for byte from a WIN1252 database to a UTF8 one and back; a bad
// file writes nothing; comparar's exit codes; an import writes the file's
// columns alone, keeps a copy first, and importing that copy undoes it;
// --servidor reaches the server under another name.
#include "cli/CommandLine.h"
#include "store/ControlValues.h"
#include "store/SettingsCatalogue.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsRows.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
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

// "--definir COLUNA=VALOR" for each per-till column of an exported file, with
// its value there: what a technician types to carry a till's own values.
QStringList ownDefinitions(const QByteArray& file)
{
    QStringList arguments;
    const QJsonObject columns = QJsonDocument::fromJson(file).object().value("colunas").toObject();
    for (const store::Column& column : store::catalogue()) {
        if (!column.perTill)
            continue;
        const QJsonValue value = columns.value(QString::fromLatin1(column.saveName));
        arguments << QStringLiteral("--definir")
                  << QString::fromLatin1(column.saveName) + u'=' +
                         (value.isString() ? value.toString() : QString::number(value.toInteger()));
    }
    return arguments;
}

// Sets every column whose control takes only some values (a flag, a list's
// index, a spin box) to 1, a value each of them shows.
QString shownSwitches()
{
    QStringList sets;
    for (const store::Column& column : store::catalogue())
        if (!store::allowedValues(column).isEmpty())
            sets << QString::fromLatin1(column.saveName) + QStringLiteral(" = 1");
    return QStringLiteral("update PARAMETROS set %1;").arg(sets.join(QStringLiteral(", ")));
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
    void threeTillsFromOneFile_data();
    void threeTillsFromOneFile();
    void numberingNeverGoesBack();
    void refusedWritesNothing_data();
    void refusedWritesNothing();
    void storedValueIsNoRefusal();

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
    // decimal and an integer a double cannot hold. The switches hold values
    // the window shows: another till takes no other (importRefusesWhatNoControlShows).
    const QString edits =
        shownSwitches() +
        QStringLiteral(
            "update PARAMETROS set HOST_POSTO = NULL, EMAIL_ENDREC = '', LIMITE_PRECO = 12345678901234.5678, "
            "ID_EMITENTE = 9007199254740993, NFCE_PASTA_PDF = 'C:\\NFCe\\PDF € ção', "
            "TEXTO_RODAPE = 'Obrigado!' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Volte' || ASCII_CHAR(10) || "
            "'já';");
    const QString source =
        SettingsRows::create(QStringLiteral("import_source"), QStringLiteral("WIN1252"), true, true, edits);
    const QString utf8 =
        SettingsRows::create(QStringLiteral("import_utf8"), QStringLiteral("UTF8"), true, false);
    const QString back = SettingsRows::create(QStringLiteral("import_back"), QStringLiteral("WIN1252"), true,
                                              true, shownSwitches());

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

    // Into the UTF8 database, whose table is empty: a new row. The file is
    // another till's: its own values come by --definir.
    const QStringList own = ownDefinitions(sourceJson);
    Run imported = run(QStringList{"importar", sourceFile} + own, utf8);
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
    imported = run(QStringList{"importar", m_work.filePath(QStringLiteral("utf8.json"))} + own, back);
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
    // The till's own file (its origin), with a higher number; the footer gets CR LF.
    const QByteArray origin =
        QJsonDocument(QJsonDocument::fromJson(original.out.toUtf8()).object().value("origem").toObject())
            .toJson(QJsonDocument::Compact);
    writeFile(path,
              "{\"formato\": \"pdvconfig-parametros/1\", \"origem\": " + origin +
                  ", \"colunas\": {\"nfce_numero\": \"000777\", \"TEXTO_RODAPE\": \"Volte\\r\\nsempre\", "
                  "\"NFCE_AMBIENTE\": 1}}");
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

    // Importing the copy undoes the import, and keeps a copy of its own first;
    // but the numbering never goes back, unless on purpose.
    imported = run({"importar", copy}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QVERIFY2(
        imported.out.startsWith(
            "NFCE_NUMERO: fica \"000777\"; o arquivo traz \"000123\", e a numeração do caixa nunca volta "
            "(para voltar de propósito: --definir NFCE_NUMERO=N).\n"),
        qPrintable(imported.out));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)),
             QStringLiteral("NFCE_NUMERO: \"000123\" | \"000777\""));
    QCOMPARE(copies().size(), 2);
    imported = run({"importar", copy, "--definir", "NFCE_NUMERO=000123"}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)), QString());
    QCOMPARE(SettingsRows::textBytes(database), SettingsRows::textBytes(m_busy));
    QCOMPARE(copies().size(), 3);

    // Nothing left to change: nothing written, no copy.
    imported = run({"importar", copy}, database);
    QCOMPARE(imported.exit, 0);
    QCOMPARE(imported.out, QStringLiteral("Nada a gravar: o banco já tem os valores do arquivo.\n"));
    QCOMPARE(copies().size(), 3);
}

void TestSettingsImport::emptyTableGetsANewRow()
{
    const QString database =
        SettingsRows::create(QStringLiteral("import_empty"), QStringLiteral("WIN1252"), false, false);
    const QString path = m_work.filePath(QStringLiteral("new.json"));
    // A file from nowhere keeps its numbers to itself; the till's own come by --definir.
    writeFile(path, fileWith("\"NFCE_NUMERO\": \"000999\", \"HOST_POSTO\": null, \"COD_CAIXA\": 7"));
    const Run imported =
        run({"importar", path, "--definir", "NFCE_NUMERO=000001", "--definir", "cod_caixa=3"}, database);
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
                 QJsonObject({{"modo", "Firebird"},
                              {"servidor", "localhost"},
                              {"banco", m_busy},
                              {"maquina", QSysInfo::machineHostName()}}));
    else
        QCOMPARE(exported.out, QString());
}

// The store's file applied to three tills: each keeps its own number, series
// and till code, whether the file is a template or another till's whole row;
// --definir sets a till's own values over it.
void TestSettingsImport::threeTillsFromOneFile_data()
{
    QTest::addColumn<QStringList>("exportOptions");
    QTest::newRow("a template") << QStringList{"--modelo"};
    QTest::newRow("another till's whole row") << QStringList();
}

void TestSettingsImport::threeTillsFromOneFile()
{
    QFETCH(QStringList, exportOptions);
    const QString suffix =
        QString::number(QTest::currentDataTag()[0] == 'a' && QTest::currentDataTag()[1] == ' ');
    const QString model =
        SettingsRows::create(QStringLiteral("fleet_model") + suffix, QStringLiteral("WIN1252"), true, true,
                             shownSwitches() + QStringLiteral("update PARAMETROS set NFCE_NUMERO "
                                                              "= '001523', NFCE_SERIE = '1', "
                                                              "COD_CAIXA = 1, TEXTO_RODAPE = "
                                                              "'Loja 12';"));
    const QString file = m_work.filePath(QStringLiteral("loja%1.json").arg(suffix));
    const Run exported = run(QStringList{"exportar", file} + exportOptions, model);
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    const QByteArray json = readFile(file);
    QCOMPARE(json.contains("\"NFCE_NUMERO\""), exportOptions.isEmpty());
    QCOMPARE(json.contains("\"modelo\": true"), !exportOptions.isEmpty());

    for (int till = 2; till <= 4; ++till) {
        const QString own = QStringLiteral("update PARAMETROS set NFCE_NUMERO = '%1', NFCE_SERIE = '%2', "
                                           "COD_CAIXA = %2, IMPRESSORA_PORTA = '/dev/usb/lp%2';")
                                .arg(1400 + till, 6, 10, QLatin1Char('0'))
                                .arg(till);
        const QString database =
            SettingsRows::create(QStringLiteral("fleet_till%1_%2").arg(till).arg(suffix),
                                 QStringLiteral("WIN1252"), true, true, shownSwitches() + own);
        const store::SettingsRow before = SettingsRows::read(database);
        // The till's own activation code for its SAT unit, set on purpose.
        const Run imported =
            run({"importar", file, "--definir", QStringLiteral("COD_ATIV_SAT=sat-%1").arg(till)}, database);
        QVERIFY2(imported.exit == 0, qPrintable(imported.err));
        QVERIFY2(imported.out.contains("TEXTO_RODAPE: "), qPrintable(imported.out));
        QVERIFY2(imported.out.contains("COD_ATIV_SAT: (secreto) → (secreto)\n"), qPrintable(imported.out));
        // Another till's row says so, and names what stays.
        if (exportOptions.isEmpty())
            QVERIFY2(
                imported.out.startsWith("Mantidas as colunas deste caixa (o arquivo vem de outro caixa): "
                                        "NFCE_NUMERO, NFCE_SERIE, COD_CAIXA, IMPRESSORA_PORTA.\n"),
                qPrintable(imported.out));
        const store::SettingsRow after = SettingsRows::read(database);
        for (const char* column : {"NFCE_NUMERO", "NFCE_SERIE", "COD_CAIXA", "IMPRESSORA_PORTA"})
            QCOMPARE(after.field(column).value(), before.field(column).value());
        QCOMPARE(after.field("COD_ATIV_SAT").value(), db::Value(QStringLiteral("sat-%1").arg(till)));
        QCOMPARE(after.field("TEXTO_RODAPE").value(), db::Value(QStringLiteral("Loja 12")));
        // Nothing else of the model's own.
        QCOMPARE(SettingsRows::read(model).field("NFCE_NUMERO").value(), db::Value(QStringLiteral("001523")));
    }
}

// A file never takes a till's NFC-e numbering back: not a copy, not another
// till's, not an older one; only --definir does, on purpose.
void TestSettingsImport::numberingNeverGoesBack()
{
    const QString database =
        SettingsRows::create(QStringLiteral("numbering"), QStringLiteral("WIN1252"), true, true,
                             QStringLiteral("update PARAMETROS set NFCE_NUMERO = '001523';"));
    const QString older = m_work.filePath(QStringLiteral("older.json"));
    const Run exported = run({"exportar", older}, database);
    QCOMPARE(exported.exit, 0);
    SettingsRows::create(QStringLiteral("numbering"), QStringLiteral("WIN1252"), true, true,
                         QStringLiteral("update PARAMETROS set NFCE_NUMERO = '001600';"));
    const Run restored = run({"importar", older}, database);
    QCOMPARE(restored.exit, 0);
    QCOMPARE(restored.out, QStringLiteral("Nada a gravar.\nNFCE_NUMERO: fica \"001600\"; o arquivo traz "
                                          "\"001523\", e a numeração do caixa nunca volta (para voltar de "
                                          "propósito: --definir NFCE_NUMERO=N).\n"));
    QCOMPARE(SettingsRows::read(database).field("NFCE_NUMERO").value(), db::Value(QStringLiteral("001600")));
    QCOMPARE(copies(), QStringList());

    // comparar says the same, and finds nothing to change.
    const Run compared = run({"comparar", older}, database);
    QCOMPARE(compared.exit, 0);
    QVERIFY2(compared.out.startsWith("NFCE_NUMERO: fica \"001600\""), qPrintable(compared.out));

    const Run onPurpose = run({"importar", older, "--definir", "NFCE_NUMERO=001000"}, database);
    QCOMPARE(onPurpose.exit, 0);
    QVERIFY2(onPurpose.out.startsWith("NFCE_NUMERO: \"001600\" → \"001000\"\n"), qPrintable(onPurpose.out));
    QCOMPARE(SettingsRows::read(database).field("NFCE_NUMERO").value(), db::Value(QStringLiteral("001000")));
}

// A bad --definir, or a value no control of the window shows, is refused in
// one line naming the column: exit 2, nothing written, no copy.
void TestSettingsImport::refusedWritesNothing_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QStringList>("definitions");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown column")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"COR_DA_TELA=1"}
        << "Coluna COR_DA_TELA: não é uma coluna dos parâmetros do terminal (pdvconfig "
           "colunas lista as 91).";
    QTest::newRow("no value") << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"NFCE_SERIE"}
                              << "--definir NFCE_SERIE: escreva COLUNA=VALOR, como --definir NFCE_SERIE=2.";
    QTest::newRow("a text for a number")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"COD_CAIXA=dois"}
        << "Coluna COD_CAIXA: espera um número inteiro; o arquivo traz dois.";
    QTest::newRow("a text too long")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"NFCE_SERIE=" + QString(11, u'9')}
        << "Coluna NFCE_SERIE: o texto tem 11 caracteres e a coluna guarda no máximo 10.";
    QTest::newRow("a column twice")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"NFCE_SERIE=2", "nfce_serie=3"}
        << "Coluna nfce_serie: definida mais de uma vez (também como NFCE_SERIE).";
    QTest::newRow("NFCE_SAT 9 in the file")
        << QByteArray("\"TEXTO_RODAPE\": \"x\", \"NFCE_SAT\": 9") << QStringList()
        << "Coluna NFCE_SAT: 9 não é um valor que a janela mostre; os valores aceitos são -1 (nenhum), 0 "
           "(NFCE), "
           "1 (SAT).";
    QTest::newRow("NFCE_SAT 9 by --definir")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"NFCE_SAT=9"}
        << "Coluna NFCE_SAT: 9 não é um valor que a janela mostre; os valores "
           "aceitos são -1 (nenhum), 0 (NFCE), 1 (SAT).";
    QTest::newRow("NFCE_AMBIENTE 5")
        << QByteArray("\"NFCE_AMBIENTE\": 5") << QStringList()
        << "Coluna NFCE_AMBIENTE: 5 não é um valor que a janela mostre; os valores "
           "aceitos são -1 (nenhum), 0 (Produção), 1 (Homologação).";
    QTest::newRow("HAB_LOGO 7")
        << QByteArray("\"HAB_LOGO\": 7") << QStringList()
        << "Coluna HAB_LOGO: 7 não é um valor que a janela mostre; os valores aceitos são 0 "
           "(Sim), 1 (Não).";
    QTest::newRow("a check box's 2")
        << QByteArray("\"AUTORIZA_CAN_ITEM\": 2") << QStringList()
        << "Coluna AUTORIZA_CAN_ITEM: 2 não é um valor que a janela mostre; os valores "
           "aceitos são 0 (marcado), 1 (desmarcado).";
    QTest::newRow("a till number the spin box lacks")
        << QByteArray("\"TEXTO_RODAPE\": \"x\"") << QStringList{"COD_CAIXA=1000"}
        << "Coluna COD_CAIXA: 1000 não é um valor que a janela mostre; os valores aceitos são de 1 a 999.";
}

void TestSettingsImport::refusedWritesNothing()
{
    QFETCH(QByteArray, columns);
    QFETCH(QStringList, definitions);
    QFETCH(QString, message);
    const store::SettingsRow before = SettingsRows::read(m_busy);
    const QString path = m_work.filePath(QStringLiteral("refused.json"));
    writeFile(path, fileWith(columns));
    QStringList arguments{"importar", path};
    for (const QString& definition : definitions)
        arguments << "--definir" << definition;
    for (const QString& command : {QStringLiteral("importar"), QStringLiteral("comparar")}) {
        arguments[0] = command;
        const Run refused = run(arguments, m_busy);
        QCOMPARE(refused.exit, 2);
        QCOMPARE(refused.out, QString());
        QVERIFY2(refused.err.endsWith(QStringLiteral("pdvconfig: %1\n").arg(message)),
                 qPrintable(refused.err));
        QCOMPARE(refused.err.count(u'\n') <= 2, true); // the database's line, then the refusal
    }
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(m_busy)), QString());
    QCOMPARE(copies(), QStringList());
}

// A value the row already holds is no refusal, whatever the window makes of it:
// the busy till stores NFCE_GERAR_XML 7 and COD_CAIXA 0.
void TestSettingsImport::storedValueIsNoRefusal()
{
    const QString database =
        SettingsRows::create(QStringLiteral("stored_odd"), QStringLiteral("WIN1252"), true, true);
    const QString path = m_work.filePath(QStringLiteral("odd.json"));
    writeFile(path, fileWith("\"NFCE_GERAR_XML\": 7, \"COD_CAIXA\": 0, \"TEXTO_RODAPE\": \"x\""));
    const Run imported = run({"importar", path, "--definir", "COD_CAIXA=0"}, database);
    QVERIFY2(imported.exit == 0, qPrintable(imported.err));
    QVERIFY2(imported.out.startsWith("TEXTO_RODAPE: "), qPrintable(imported.out));
    QCOMPARE(SettingsRows::read(database).field("NFCE_GERAR_XML").value(), db::Value(qint64(7)));

    // The till's own copy brings back what the row held, the window's save
    // notwithstanding; another till takes no such value.
    const QString own = m_work.filePath(QStringLiteral("odd-own.json"));
    QCOMPARE(run({"exportar", own}, database).exit, 0);
    FirebirdTestDb::run(database, QStringLiteral("update PARAMETROS set NFCE_GERAR_XML = 0; commit;"));
    const Run restored = run({"importar", own}, database);
    QVERIFY2(restored.exit == 0, qPrintable(restored.err));
    QCOMPARE(SettingsRows::read(database).field("NFCE_GERAR_XML").value(), db::Value(qint64(7)));
    const QString other =
        SettingsRows::create(QStringLiteral("stored_odd_other"), QStringLiteral("WIN1252"), true, true,
                             QStringLiteral("update PARAMETROS set NFCE_GERAR_XML = 0;"));
    const Run refused = run({"importar", own}, other);
    QCOMPARE(refused.exit, 2);
    QVERIFY2(
        refused.err.endsWith("pdvconfig: Coluna NFCE_GERAR_XML: 7 não é um valor que a janela mostre; os "
                             "valores aceitos são 0 (Sim), 1 (Não).\n"),
        qPrintable(refused.err));
}

QTEST_GUILESS_MAIN(TestSettingsImport)
#include "tst_settings_import.moc"
