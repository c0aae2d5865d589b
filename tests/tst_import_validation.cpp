// Importing a settings file, checked with no server: every column of the file is
// checked against the column the table has (its kind, width, scale, character
// set, whether it takes null) before anything is written, and a refusal names
// the column and writes nothing. The database's own part (a real column's
// character set, the commit) is checked on Firebird in tst_settings_import.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/ConnectionChain.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsFile.h"
#include "store/SettingsImport.h"
#include "support/DbErrors.h"
#include "support/MemoryDriver.h"
#include "support/SettingsFileText.h"

#include <QtTest>

Q_DECLARE_METATYPE(db::Value)

namespace {

// Describes one PARAMETROS column the way the memory driver reports it, with its origin equal to
// its name and length and scale defaulting to 0; nullability and character set keep whatever
// db::ColumnInfo starts with, so parametros() sets them afterwards for the cases that need them.
db::ColumnInfo column(const QString& name, db::ColumnKind kind, int length = 0, int scale = 0)
{
    db::ColumnInfo info;
    info.name = name;
    info.relation = QStringLiteral("PARAMETROS");
    info.origin = name;
    info.kind = kind;
    info.length = length;
    info.scale = scale;
    return info;
}

// A till's PARAMETROS, one row: the key, then every column of the catalogue as
// a text of 60 characters, except the few whose kind a case needs.
MemoryTable parametros()
{
    MemoryTable table;
    // The key comes first in both the column list and the row, as a 4-byte integer that takes no
    // null.
    table.columns.push_back(column(QStringLiteral("ID"), db::ColumnKind::Integer, 4));
    table.columns.back().nullable = false;
    // The row starts with the key's value 1; from here on each value is pushed in the same order
    // as its column.
    std::vector<db::Value> row{qint64(1)};
    // Every column the catalogue knows is added, so any key the file names from the catalogue
    // exists in the table; a key outside it, such as COR_DA_TELA, has no column here either.
    for (const store::Column& known : store::catalogue()) {
        const QString name = QString::fromLatin1(known.saveName);
        db::ColumnInfo info = column(name, db::ColumnKind::Text, 60);
        // Text columns hold "v" unless a case below gives the column another kind.
        db::Value value = QStringLiteral("v");
        if (name == QLatin1String("NFCE_FORMA_EMISSAO")) { // SMALLINT
            // A 2-byte integer: its range, -32768 to 32767, is what refuses 70000 in refused_data.
            info = column(name, db::ColumnKind::Integer, 2);
            value = qint64(1);
        } else if (name == QLatin1String("ID_EMITENTE")) { // BIGINT
            // An 8-byte integer, so its range is the whole of qint64, from -9223372036854775808 to
            // 9223372036854775807.
            info = column(name, db::ColumnKind::Integer, 8);
            value = qint64(1);
        } else if (name == QLatin1String("LIMITE_PRECO")) { // NUMERIC(18,4)
            // Length 8 with scale 4: the value carries four decimal places, which is why accepted
            // values come back padded, 12.5 as 12.5000.
            info = column(name, db::ColumnKind::Numeric, 8, 4);
            value = db::Decimal{QStringLiteral("0.0000")};
        } else if (name == QLatin1String("NFCE_UF")) {
            // Width 4: "São", 3 characters, fits, and "SP RJ", 5 characters, is refused.
            info.length = 4;
        } else if (name == QLatin1String("NFCE_SERIE")) {
            // The one catalogue column made to refuse null here; HOST_POSTO keeps the default and
            // takes null in accepted_data.
            info.nullable = false;
        } else if (name == QLatin1String("NFCE_PASTA_PDF") || name == QLatin1String("NFCE_TOKEN")) {
            // Both get WIN1252 so that a character outside it is refused; NFCE_TOKEN also shows
            // that its characters are left out of the message.
            info.charset = QStringLiteral("WIN1252");
        }
        // Column and value are pushed together, so value i of the row belongs to column i.
        table.columns.push_back(info);
        row.push_back(value);
    }
    // One row only: the import reads and writes this row.
    table.rows.push_back(row);
    return table;
}

using SettingsFileText::fileWith;

} // namespace

class TestImportValidation : public QObject
{
    Q_OBJECT
private slots:
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
};

void TestImportValidation::refused_data()
{
    // columns is text placed after NFCE_NUMERO in the file; message is the exact refusal that both
    // compare and import must give.
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown column") << QByteArray("\"COR_DA_TELA\": 1")
                                    << "Coluna COR_DA_TELA: não é uma coluna dos parâmetros do terminal.";
    // Keys are matched without regard to case, so "nfce_uf" repeats "NFCE_UF"; the message quotes
    // the later key and names the earlier one.
    QTest::newRow("a column twice, in another case")
        << QByteArray("\"NFCE_UF\": \"SP\", \"nfce_uf\": \"RJ\"")
        << "A chave \"nfce_uf\" aparece mais de uma vez no arquivo (também como \"NFCE_UF\").";
    // A quoted "1" is text even though its characters are digits, and an integer column refuses
    // it.
    QTest::newRow("text for an integer") << QByteArray("\"NFCE_FORMA_EMISSAO\": \"1\"")
                                         << "Coluna NFCE_FORMA_EMISSAO: espera um número inteiro; o arquivo "
                                            "traz o texto \"1\".";
    QTest::newRow("fraction for an integer") << QByteArray("\"NFCE_FORMA_EMISSAO\": 1.5")
                                             << "Coluna NFCE_FORMA_EMISSAO: espera um número inteiro; o "
                                                "arquivo traz 1.5.";
    // Each of these is 1 or 5 through a double; the file says something else.
    QTest::newRow("0.99999999999999999 for an integer")
        << QByteArray("\"NFCE_FORMA_EMISSAO\": 0.99999999999999999")
        << "Coluna NFCE_FORMA_EMISSAO: espera um número inteiro; o arquivo traz 0.99999999999999999.";
    // The value is exactly 1, yet written with an exponent it is refused, and the message repeats
    // the file's own spelling.
    QTest::newRow("1e0 for an integer") << QByteArray("\"NFCE_FORMA_EMISSAO\": 1e0")
                                        << "Coluna NFCE_FORMA_EMISSAO: espera um número inteiro; o arquivo "
                                           "traz 1e0.";
    // A trailing .0 is refused too, here on the 8-byte column.
    QTest::newRow("5.0 for an integer")
        << QByteArray("\"ID_EMITENTE\": 5.0")
        << "Coluna ID_EMITENTE: espera um número inteiro; o arquivo traz 5.0.";
    QTest::newRow("integer beyond SMALLINT")
        << QByteArray("\"NFCE_FORMA_EMISSAO\": 70000")
        << "Coluna NFCE_FORMA_EMISSAO: o número 70000 não cabe na coluna "
           "(de -32768 a 32767).";
    // 2^63, one past the largest qint64; the range in the message is that of the 8-byte column.
    QTest::newRow("integer beyond 64 bits")
        << QByteArray("\"ID_EMITENTE\": 9223372036854775808")
        << "Coluna ID_EMITENTE: o número 9223372036854775808 não cabe na coluna (de -9223372036854775808 a "
           "9223372036854775807).";
    QTest::newRow("number for a text")
        << QByteArray("\"NFCE_UF\": 35") << "Coluna NFCE_UF: espera um texto; o arquivo traz 35.";
    QTest::newRow("null where the column takes none")
        << QByteArray("\"NFCE_SERIE\": null") << "Coluna NFCE_SERIE: a coluna não aceita null.";
    QTest::newRow("character outside WIN1252")
        << QByteArray("\"NFCE_PASTA_PDF\": \"C:\\\\PDF \\u03a9 ok\"")
        << "Coluna NFCE_PASTA_PDF: o texto tem caracteres que o conjunto de caracteres WIN1252 do banco não "
           "guarda (Ω).";
    // The same refusal on NFCE_TOKEN, whose message leaves out the offending characters.
    QTest::newRow("secret outside WIN1252 is not repeated")
        << QByteArray("\"NFCE_TOKEN\": \"\\u03a9\"")
        << "Coluna NFCE_TOKEN: o texto tem caracteres que o conjunto de caracteres WIN1252 do banco não "
           "guarda (não mostrados).";
    QTest::newRow("text longer than its column")
        << QByteArray("\"NFCE_UF\": \"SP RJ\"")
        << "Coluna NFCE_UF: o texto tem 5 caracteres e a coluna guarda no máximo 4.";
    // Five decimal places against the column's scale of 4; the number is quoted as text, so only
    // its places are at fault.
    QTest::newRow("more decimal places than the column")
        << QByteArray("\"LIMITE_PRECO\": \"1.23456\"")
        << "Coluna LIMITE_PRECO: \"1.23456\" tem mais casas decimais do que as 4 da coluna.";
    // A decimal column refuses the exponent form, and the message gives a quoted example of the
    // form it expects.
    QTest::newRow("decimal with an exponent")
        << QByteArray("\"LIMITE_PRECO\": 1.5e0")
        << "Coluna LIMITE_PRECO: espera um número decimal, como \"12.50\"; o arquivo traz 1.5e0.";
    // Sixteen digits before the point, where the accepted 12345678901234.5678 has fourteen.
    QTest::newRow("decimal beyond the column")
        << QByteArray("\"LIMITE_PRECO\": \"9999999999999999.0\"")
        << "Coluna LIMITE_PRECO: o número 9999999999999999.0 não cabe na coluna.";
}

void TestImportValidation::refused()
{
    QFETCH(QByteArray, columns);
    QFETCH(QString, message);
    // Each case gets a fresh table; before keeps a copy of its one row to show afterwards that
    // nothing changed.
    MemoryTable table = parametros();
    const std::vector<db::Value> before = table.rows.front();
    db::Connection connection(QStringLiteral("Conec"), memoryDrivers(table));
    db::Query row(connection, QStringLiteral("qr_config"));
    // NFCE_NUMERO comes first and is good: it must not be written either.
    const QByteArray file = fileWith("\"NFCE_NUMERO\": \"999999\", " + columns);
    // Compare and import must refuse with the same message; the file is read inside errorOf, so a
    // refusal raised while reading counts as well.
    for (const bool import : {false, true}) {
        const QString error = errorOf([&] {
            const store::SettingsFile read = store::readSettingsFile(file);
            if (import)
                store::importSettings(row, store::FirebirdMode, read);
            else
                store::compareSettings(row, store::FirebirdMode, read);
        });
        QCOMPARE(error, message);
    }
    // No post reached the table, and its row still equals the copy taken before.
    QVERIFY(table.posts.empty());
    QVERIFY(table.rows.front() == before);
}

void TestImportValidation::accepted_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<db::Value>("written");
    // 2^53 + 1 is the first integer a double cannot hold; through a double it would become
    // 9007199254740992, so the exact value written shows the digits were read as an integer.
    QTest::newRow("2^53 + 1, which a double cannot hold")
        << QByteArray("\"ID_EMITENTE\": 9007199254740993") << "ID_EMITENTE"
        << db::Value(qint64(9007199254740993LL));
    // The lowest qint64 is accepted, while 9223372036854775808, one past the highest, is refused
    // in refused_data.
    QTest::newRow("64-bit minimum") << QByteArray("\"ID_EMITENTE\": -9223372036854775808") << "ID_EMITENTE"
                                    << db::Value(std::numeric_limits<qint64>::min());
    // Text on a decimal column is accepted and padded to the column's scale: 12.5 becomes 12.5000.
    QTest::newRow("decimal as text") << QByteArray("\"LIMITE_PRECO\": \"12.5\"") << "LIMITE_PRECO"
                                     << db::Value(db::Decimal{QStringLiteral("12.5000")});
    // Eighteen digits, more than a double keeps exactly; the written decimal has the same digits
    // as the file.
    QTest::newRow("decimal as a number, its digits as written")
        << QByteArray("\"LIMITE_PRECO\": 12345678901234.5678") << "LIMITE_PRECO"
        << db::Value(db::Decimal{QStringLiteral("12345678901234.5678")});
    // A whole number on a decimal column gets the scale's four places: 7 becomes 7.0000.
    QTest::newRow("whole number for a decimal") << QByteArray("\"LIMITE_PRECO\": 7") << "LIMITE_PRECO"
                                                << db::Value(db::Decimal{QStringLiteral("7.0000")});
    QTest::newRow("text of the column's width, accents in WIN1252")
        << QByteArray("\"NFCE_UF\": \"São\"") << "NFCE_UF" << db::Value(QStringLiteral("São"));
    // The file's \r\n escapes reach the column as CR LF, unchanged.
    QTest::newRow("CR LF kept") << QByteArray("\"TEXTO_RODAPE\": \"a\\r\\nb\"") << "TEXTO_RODAPE"
                                << db::Value(QStringLiteral("a\r\nb"));
    // A null on a nullable column is written as an empty db::Value.
    QTest::newRow("null") << QByteArray("\"HOST_POSTO\": null") << "HOST_POSTO" << db::Value();
    // The lower-case key is matched to NFCE_UF, and the change is reported under the table's own
    // name.
    QTest::newRow("column named in lower case")
        << QByteArray("\"nfce_uf\": \"RJ\"") << "NFCE_UF" << db::Value(QStringLiteral("RJ"));
}

void TestImportValidation::accepted()
{
    QFETCH(QByteArray, columns);
    QFETCH(QString, name);
    QFETCH(db::Value, written);
    MemoryTable table = parametros();
    db::Connection connection(QStringLiteral("Conec"), memoryDrivers(table));
    db::Query row(connection, QStringLiteral("qr_config"));
    // The file holds only the case's one column, so exactly one change is expected.
    const store::SettingsFile file = store::readSettingsFile(fileWith(columns));
    const store::ImportResult result = store::importSettings(row, store::FirebirdMode, file);
    QCOMPARE(result.changes.size(), std::size_t(1));
    QCOMPARE(result.changes[0].name, name);
    // One post with one changed column: only the column the file named is written.
    QCOMPARE(table.posts.size(), std::size_t(1));
    QCOMPARE(table.posts[0].changes.size(), std::size_t(1));
    // The value now in the table's row under that column must equal the expected one.
    QVERIFY(table.at(name) == written);
}

QTEST_GUILESS_MAIN(TestImportValidation)
#include "tst_import_validation.moc"
