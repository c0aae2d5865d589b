// The settings file as text, with no server: each stored value written exactly
// (64-bit integers never through a double, decimals as their digits, texts with
// their line breaks), and every way a file is refused before the database is
// asked. Also the connection profiles moved to another host.
#include "store/ConnectionProfiles.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsFile.h"
#include "store/SettingsRow.h"
#include "support/DbErrors.h"
#include "support/SettingsFileText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest>
#include <map>

// Registers db::Value with Qt's meta-type system, so that QTest::addColumn<db::Value> and QFETCH
// can carry it through the rows of literal().
Q_DECLARE_METATYPE(db::Value)

namespace {

// A PARAMETROS row as a terminal's table gives it: the key first, the 91
// columns under the table's own names, one column the catalogue does not know.
store::SettingsRow tableRow(const std::map<QString, db::Value>& values = {})
{
    // columns and row grow in step through add, so the i-th ColumnInfo always describes the i-th
    // value, the pairing the SettingsRow constructor receives.
    std::vector<db::ColumnInfo> columns;
    std::vector<db::Value> row;
    auto add = [&](const QString& name, db::ColumnKind kind, db::Value value) {
        db::ColumnInfo info;
        info.name = name;
        info.relation = QStringLiteral("PARAMETROS");
        info.origin = name;
        info.kind = kind;
        columns.push_back(info);
        // A name found in values overrides the default passed to add. Keys that match no added
        // column are never looked at, so a misspelt key silently leaves that column's default in
        // place.
        const auto given = values.find(name);
        row.push_back(given == values.end() ? std::move(value) : given->second);
    };
    // The key comes first, as integer 1; fileHoldsTheCatalogueExactly checks that it never reaches
    // "colunas".
    add(QStringLiteral("ID"), db::ColumnKind::Integer, qint64(1));
    // Each catalogue column is added under its saveName as Text holding "v";
    // readBackGivesTheSameValues expects "v" back for every column it did not set.
    for (const store::Column& column : store::catalogue())
        add(QString::fromLatin1(column.saveName), db::ColumnKind::Text, QStringLiteral("v"));
    // A column outside the catalogue, added last, so the writer is shown to leave out what the
    // catalogue does not name, wherever it sits in the row.
    add(QStringLiteral("OBSERVACAO"), db::ColumnKind::Text, QStringLiteral("fora do catálogo"));
    // missingColumnIsNamed rebuilds a row with these same two first arguments.
    return store::SettingsRow(QStringLiteral("qr_config"), true, columns, row);
}

using SettingsFileText::fileWith;

// A file whose "notas" holds `levels` lists one inside the other: the file is
// then levels + 1 deep. Unclosed, it ends right after the innermost "[".
QByteArray nestedNotes(int levels, bool closed)
{
    // For levels = 2 the text reaches `"notas": [[`. The outer object adds one more level, hence
    // levels + 1 deep.
    QByteArray text = "{\"formato\": \"pdvconfig-parametros/1\", \"notas\": " + QByteArray(levels, '[');
    // Closed, the lists are shut and an empty "colunas" follows, so a file within the depth limit
    // reads with no columns. Unclosed, the text stops after the last "[".
    if (closed)
        text += QByteArray(levels, ']') + ", \"colunas\": {}}";
    return text;
}

} // namespace

// Each data-driven slot takes its rows from the _data slot of the same name.
class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void literal_data();
    void literal();
    void fileHoldsTheCatalogueExactly();
    void readBackGivesTheSameValues();
    void namesAreCaseBlind();
    void refused_data();
    void refused();
    void numberTextKept_data();
    void numberTextKept();
    void deepestNestingIsRead();
    void missingColumnIsNamed();
    void profilesOnAnotherServer();
};

void TestSettingsFile::literal_data()
{
    QTest::addColumn<db::Value>("value");
    QTest::addColumn<QByteArray>("literal");
    QTest::newRow("NULL") << db::Value() << QByteArray("null");
    QTest::newRow("integer") << db::Value(qint64(5)) << QByteArray("5");
    QTest::newRow("negative") << db::Value(qint64(-3)) << QByteArray("-3");
    // 2^53 + 1 = 9007199254740993 is the first integer a double cannot hold exactly, so only the
    // qint64 itself can produce these digits.
    QTest::newRow("2^53 + 1, which a double cannot hold")
        << db::Value(qint64(9007199254740993LL)) << QByteArray("9007199254740993");
    // The minimum has no positive counterpart in qint64, so the text must carry all 19 digits with
    // the sign.
    QTest::newRow("64-bit minimum") << db::Value(std::numeric_limits<qint64>::min())
                                    << QByteArray("-9223372036854775808");
    // Decimals are written as JSON strings of their digits, so the trailing zeros of a scale of 4
    // survive: "12.3400", not 12.34.
    QTest::newRow("decimal keeps its scale")
        << db::Value(db::Decimal{"12.3400"}) << QByteArray("\"12.3400\"");
    QTest::newRow("decimal beyond a double")
        << db::Value(db::Decimal{"-12345678901234.5678"}) << QByteArray("\"-12345678901234.5678\"");
    // A null QString is written as "", not as null; in these rows only db::Value() gives null.
    QTest::newRow("empty text") << db::Value(QString()) << QByteArray("\"\"");
    // The C++ literal doubles each backslash: the file holds the two-character escapes \r and \n,
    // and the pair keeps its CR LF order.
    QTest::newRow("CR LF stays CR LF") << db::Value(QStringLiteral("Obrigado!\r\nVolte sempre"))
                                       << QByteArray("\"Obrigado!\\r\\nVolte sempre\"");
    QTest::newRow("lone LF stays LF") << db::Value(QStringLiteral("a\nb")) << QByteArray("\"a\\nb\"");
    QTest::newRow("accents as UTF-8") << db::Value(QStringLiteral("Contingências ção €"))
                                      << QStringLiteral("\"Contingências ção €\"").toUtf8();
    // Unescaped, the value is C:\NFCe\"x" followed by a tab. The file puts a backslash before each
    // backslash and each quote, and writes the tab as \t.
    QTest::newRow("quotes, backslashes, tab")
        << db::Value(QStringLiteral("C:\\NFCe\\\"x\"\t")) << QByteArray("\"C:\\\\NFCe\\\\\\\"x\\\"\\t\"");
    QTest::newRow("control characters escaped")
        << db::Value(QString(QChar(0x01)) + QChar(0x81)) << QByteArray("\"\\u0001\\u0081\"");
    QTest::newRow("boolean") << db::Value(true) << QByteArray("true");
    // 0.1 is written in the shortest form that reads back as the same double, not as its long
    // decimal expansion.
    QTest::newRow("float, shortest exact form") << db::Value(0.1) << QByteArray("0.1");
}

void TestSettingsFile::literal()
{
    QFETCH(db::Value, value);
    QFETCH(QByteArray, literal);
    // The bytes must equal the row's literal exactly, not merely parse to the same value.
    QCOMPARE(store::jsonLiteral(value), literal);
    // And the JSON reader gives the value back.
    const QJsonValue read = QJsonDocument::fromJson("[" + literal + "]").array().at(0);
    // Only integers, texts and decimals are read back. Null, booleans and floats stop at the byte
    // comparison above.
    if (const auto* number = std::get_if<qint64>(&value))
        QCOMPARE(read.toInteger(), *number);
    else if (const auto* text = std::get_if<QString>(&value))
        QCOMPARE(read.toString(), *text);
    else if (const auto* decimal = std::get_if<db::Decimal>(&value))
        QCOMPARE(read.toString(), decimal->text);
}

void TestSettingsFile::fileHoldsTheCatalogueExactly()
{
    // A fixed time at UTC-3 must appear as 19:40:05-03:00, in its own offset rather than converted
    // to UTC.
    const QDateTime at(QDate(2026, 12, 12), QTime(19, 40, 5), QTimeZone(-3 * 3600));
    // The braces give mode, server and an empty third member; mode and server come back under
    // "origem".
    const QByteArray bytes = store::writeSettingsFile(
        tableRow(), {QStringLiteral("Firebird"), QStringLiteral("localhost"), {}}, at);
    QJsonParseError error;
    const QJsonObject file = QJsonDocument::fromJson(bytes, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(file.value("formato").toString(), QStringLiteral("pdvconfig-parametros/1"));
    QCOMPARE(file.value("exportado_em").toString(), QStringLiteral("2026-12-12T19:40:05-03:00"));
    QCOMPARE(file.value("origem").toObject().value("modo").toString(), QStringLiteral("Firebird"));
    QCOMPARE(file.value("origem").toObject().value("servidor").toString(), QStringLiteral("localhost"));
    const QJsonObject columns = file.value("colunas").toObject();
    // Exactly the catalogue's size: the ID and OBSERVACAO that tableRow adds are both left out.
    QCOMPARE(columns.size(), qsizetype(store::catalogue().size()));
    QVERIFY(!columns.contains("ID"));         // the key is the table's, not a setting
    QVERIFY(!columns.contains("OBSERVACAO")); // nor a column the catalogue does not know
    QVERIFY(columns.contains("QT_MESA"));     // the table's name, not the load name "Qt_mesa"
    // The text ends with the closing brace and a newline.
    QVERIFY(bytes.endsWith("}\n"));
}

void TestSettingsFile::readBackGivesTheSameValues()
{
    // One value of each kind, replacing tableRow's "v" for its column. ID_EMITENTE holds 2^53 + 1
    // and LIMITE_PRECO a scale of 4, the cases literal_data shows a double would lose.
    const std::map<QString, db::Value> values = {
        {"NFCE_NUMERO", QStringLiteral("000123")},
        {"NFCE_AMBIENTE", qint64(5)},
        {"ID_EMITENTE", qint64(9007199254740993LL)},
        {"LIMITE_PRECO", db::Decimal{"12.3400"}},
        {"TEXTO_RODAPE", QStringLiteral("Obrigado!\r\nVolte sempre")},
        {"SAT_AC", QStringLiteral("a\nb")},
        {"HOST_POSTO", db::Value()},
        {"EMAIL_ENDREC", QString()},
    };
    // Written and read back in one step. The empty origin and the current time are not checked
    // here.
    const store::SettingsFile file =
        store::readSettingsFile(store::writeSettingsFile(tableRow(values), {}, QDateTime::currentDateTime()));
    // file.columns has one entry per catalogue column, so the loop checks every column, not just
    // the eight set above.
    QCOMPARE(file.columns.size(), store::catalogue().size());
    for (const store::FileColumn& column : file.columns) {
        const auto given = values.find(column.name);
        const db::Value expected = given == values.end() ? db::Value(QStringLiteral("v")) : given->second;
        // An integer reads back as a JSON number whose text is its decimal form, e.g.
        // "9007199254740993". A decimal reads back as a string, db::Value() as null, and every
        // other value as a string.
        if (const auto* number = std::get_if<qint64>(&expected)) {
            QVERIFY(column.value.isNumber());
            QCOMPARE(column.value.text, QString::number(*number));
        } else if (const auto* decimal = std::get_if<db::Decimal>(&expected)) {
            QVERIFY(column.value.isString());
            QCOMPARE(column.value.text, decimal->text);
        } else if (db::isNull(expected)) {
            QVERIFY(column.value.isNull());
        } else {
            QVERIFY(column.value.isString());
            QCOMPARE(column.value.text, std::get<QString>(expected));
        }
    }
}

void TestSettingsFile::namesAreCaseBlind()
{
    // Keys in three different cases, and not in catalogue order: qt_mesa, Pergunta_Placa,
    // nfce_numero.
    const store::SettingsFile file = store::readSettingsFile(
        fileWith("\"qt_mesa\": \"4\", \"Pergunta_Placa\": 0, \"nfce_numero\": \"7\""));
    QCOMPARE(file.columns.size(), std::size_t(3));
    QStringList columns;
    for (const store::FileColumn& column : file.columns)
        columns << QString::fromLatin1(column.column->saveName);
    // In the catalogue's order, whatever the file's.
    QCOMPARE(columns, QStringList({"NFCE_NUMERO", "QT_MESA", "PERGUNTA_PLACA"}));
}

void TestSettingsFile::refused_data()
{
    // Each row pairs bytes that readSettingsFile must refuse with text the error must contain.
    // refused() tests containment, so a row may give only part of a message.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The byte \xE3 followed by "o" is not a valid UTF-8 sequence.
    QTest::newRow("not UTF-8") << fileWith("\"NFCE_UF\": \"S\xE3o\"") << "O arquivo não está em UTF-8.";
    QTest::newRow("not JSON") << QByteArray("formato=pdvconfig") << "O arquivo não é um JSON válido";
    // chopped(2) drops the last two bytes, so the JSON never closes.
    QTest::newRow("cut short") << fileWith("\"NFCE_UF\": \"SP\"").chopped(2)
                               << "O arquivo não é um JSON válido";
    // Valid JSON, but not an object, so it is refused the same way as an object with no "formato".
    QTest::newRow("a list") << QByteArray("[1, 2]") << "não é um arquivo de parâmetros do pdvconfig";
    QTest::newRow("no format") << QByteArray("{\"colunas\": {}}")
                               << "não é um arquivo de parâmetros do pdvconfig";
    QTest::newRow("another format") << fileWith("", "pdvconfig-janela/1")
                                    << "não é um arquivo de parâmetros do pdvconfig";
    // Version 0 is refused as not a settings file, while version 2 gets its own message as a newer
    // format.
    QTest::newRow("version 0") << fileWith("", "pdvconfig-parametros/0")
                               << "não é um arquivo de parâmetros do pdvconfig";
    QTest::newRow("newer format") << fileWith("", "pdvconfig-parametros/2")
                                  << "O arquivo é do formato pdvconfig-parametros/2, mais novo";
    QTest::newRow("no columns") << QByteArray("{\"formato\": \"pdvconfig-parametros/1\"}")
                                << "O arquivo não traz o objeto \"colunas\".";
    // One unknown column refuses the whole file, even beside a known one.
    QTest::newRow("unknown column") << fileWith("\"NFCE_UF\": \"SP\", \"COR_DA_TELA\": 3")
                                    << "Coluna COR_DA_TELA: não é uma coluna dos parâmetros do terminal.";
    QTest::newRow("the table's key") << fileWith("\"ID\": 1") << "Coluna ID: não é uma coluna dos parâmetros";
    // Catalogue names match case-blind, so the same column spelt in two cases is a duplicate.
    QTest::newRow("a column twice") << fileWith("\"QT_MESA\": \"1\", \"Qt_mesa\": \"2\"")
                                    << "aparece mais de uma vez no arquivo";
    QTest::newRow("a column twice, apart")
        << fileWith("\"QT_MESA\": \"1\", \"PERGUNTA_PLACA\": 0, \"qt_mesa\": \"2\"")
        << "A chave \"qt_mesa\" aparece mais de uma vez no arquivo (também como \"QT_MESA\").";
    // A key named twice is refused wherever it is: the last one would win
    // silently, and a second "colunas": {} would import nothing.
    QTest::newRow("\"colunas\" twice")
        << QByteArray("{\"formato\": \"pdvconfig-parametros/1\", \"colunas\": {\"NFCE_UF\": \"SP\"}, "
                      "\"colunas\": {}}")
        << "A chave \"colunas\" aparece mais de uma vez no arquivo.";
    // Top-level keys are compared case-blind as well. The message quotes the later spelling first
    // and the earlier one in brackets.
    QTest::newRow("\"formato\" twice, in another case")
        << QByteArray("{\"formato\": \"pdvconfig-parametros/1\", \"Formato\": \"x\", \"colunas\": {}}")
        << "A chave \"Formato\" aparece mais de uma vez no arquivo (também como \"formato\").";
    // Duplicates are caught inside nested objects, not only at the top level or in "colunas".
    QTest::newRow("a key twice in \"origem\"")
        << QByteArray(
               "{\"formato\": \"pdvconfig-parametros/1\", \"origem\": {\"modo\": \"a\", \"MODO\": \"b\"}, "
               "\"colunas\": {}}")
        << "A chave \"MODO\" aparece mais de uma vez no arquivo (também como \"modo\").";
    // Duplicates are also caught inside objects held in lists, here two lists down.
    QTest::newRow("a key twice deep in a list")
        << QByteArray(
               "{\"formato\": \"pdvconfig-parametros/1\", \"notas\": [{\"a\": [{\"b\": 1, \"B\": 2}]}], "
               "\"colunas\": {}}")
        << "A chave \"B\" aparece mais de uma vez no arquivo (também como \"b\").";
    // A file nested without end would crash the program as its values are
    // freed: past 64 levels it is refused, however deep it goes.
    QTest::newRow("65 levels") << nestedNotes(64, true)
                               << "O arquivo tem mais de 64 níveis de objetos e listas";
    // nestedNotes(64) is already 65 deep. At 300,000 levels, closed or not, the depth message is
    // the one given; for the unclosed text it comes instead of the invalid-JSON error.
    QTest::newRow("300,000 levels of lists")
        << nestedNotes(300000, true) << "O arquivo tem mais de 64 níveis de objetos e listas";
    QTest::newRow("300,000 levels, never closed")
        << nestedNotes(300000, false) << "O arquivo tem mais de 64 níveis de objetos e listas";
    // The later key is named first, and the earlier spelling in brackets.
    QTest::newRow("a column twice, in lower case")
        << fileWith("\"NFCE_UF\": \"SP\", \"nfce_uf\": \"RJ\"")
        << "A chave \"nfce_uf\" aparece mais de uma vez no arquivo (também como \"NFCE_UF\").";
}

void TestSettingsFile::numberTextKept_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QString>("text");
    // 0.99999999999999999 rounds to 1 as a double, so only reading the text keeps it.
    QTest::newRow("17 nines after the point") << QByteArray("0.99999999999999999") << "0.99999999999999999";
    // 1e0 and 5.0 keep their written form instead of becoming 1 and 5.
    QTest::newRow("exponent") << QByteArray("1e0") << "1e0";
    QTest::newRow("a fraction of zero") << QByteArray("5.0") << "5.0";
    QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << "9007199254740993";
    QTest::newRow("64-bit minimum") << QByteArray("-9223372036854775808") << "-9223372036854775808";
    // 2^64 fits no 64-bit integer, yet its digits still come back.
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << "18446744073709551616";
    QTest::newRow("many decimals") << QByteArray("12345678901234.5678") << "12345678901234.5678";
}

// Numbers are read from their text, never through a double: the text a column
// checks is the text of the file.
void TestSettingsFile::numberTextKept()
{
    QFETCH(QByteArray, literal);
    QFETCH(QString, text);
    // NFCE_AMBIENTE is the file's only column, so columns[0] holds the literal's value.
    const store::SettingsFile file = store::readSettingsFile(fileWith("\"NFCE_AMBIENTE\": " + literal));
    QCOMPARE(file.columns.size(), std::size_t(1));
    QVERIFY(file.columns[0].value.isNumber());
    QCOMPARE(file.columns[0].value.text, text);
}

void TestSettingsFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // errorOf yields the error text the call raised. On failure, QVERIFY2 prints the whole text.
    const QString error = errorOf([&] { store::readSettingsFile(bytes); });
    QVERIFY2(error.contains(message), qPrintable(error));
}

// 64 levels, the most a file may have, are read.
void TestSettingsFile::deepestNestingIsRead()
{
    // nestedNotes(63) is 64 deep, the limit itself. Its empty "colunas" yields no columns.
    const store::SettingsFile file = store::readSettingsFile(nestedNotes(63, true));
    QCOMPARE(file.columns.size(), std::size_t(0));
}

void TestSettingsFile::missingColumnIsNamed()
{
    store::SettingsRow full = tableRow();
    std::vector<db::ColumnInfo> columns = full.columns();
    std::vector<db::Value> values = full.values();
    // WEB is removed at the same index from both vectors, so the columns and values stay paired.
    const int web = full.indexOf(QStringLiteral("WEB"));
    columns.erase(columns.begin() + web);
    values.erase(values.begin() + web);
    const store::SettingsRow row(QStringLiteral("qr_config"), true, columns, values);
    // Writing a row that lacks a catalogue column fails, naming the table and the column.
    QCOMPARE(errorOf([&] { store::writeSettingsFile(row, {}, QDateTime::currentDateTime()); }),
             QStringLiteral("A tabela PARAMETROS não tem a coluna WEB."));
}

void TestSettingsFile::profilesOnAnotherServer()
{
    const store::ConnectionProfiles local = store::defaultProfiles();
    // Returns the value of the profile's "Server" entry, or an empty text if the profile has none.
    auto server = [](const store::Profile& profile) {
        for (const auto& [name, value] : profile)
            if (name == QLatin1String("Server"))
                return value;
        return QString();
    };
    // "LocalHost", given in mixed case, comes back as LOCALHOST and localhost, not in the spelling
    // given.
    const store::ConnectionProfiles same = store::onServer(local, QStringLiteral("LocalHost"));
    QCOMPARE(server(same.namedInstance), QStringLiteral("LOCALHOST\\VURAZOV"));
    QCOMPARE(server(same.firebird), QStringLiteral("localhost"));

    // Another name replaces only the host. The instance names after the backslash, VURAZOV and
    // SQLEXPRESS, stay.
    const store::ConnectionProfiles other = store::onServer(local, QStringLiteral("caixa2"));
    QCOMPARE(server(other.namedInstance), QStringLiteral("caixa2\\VURAZOV"));
    QCOMPARE(server(other.express), QStringLiteral("caixa2\\SQLEXPRESS"));
    QCOMPARE(server(other.firebird), QStringLiteral("caixa2"));
    // Nothing else moves.
    QCOMPARE(other.firebird.size(), local.firebird.size());
    QCOMPARE(other.firebird[2], local.firebird[2]);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
