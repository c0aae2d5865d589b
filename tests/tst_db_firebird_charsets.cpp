// Text fidelity on databases in WIN1252, NONE (holding what Windows programs
// wrote, Windows-1252 bytes) and UTF8: the stored bytes are compared, read by
// isql-fb through casts to OCTETS, not only the decoded texts.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/DbErrors.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"

#include <QtTest>

namespace {

// One table with a VARCHAR, a CHAR and a text BLOB, so that each check covers the three ways the
// server stores text; initTestCase creates it in each of the three databases.
const char* const kSchema = R"(
create table texts (id integer not null primary key, v varchar(100), c char(20), b blob sub_type text);
)";

// Portuguese letters, a CR LF, and two characters of the 0x80..0x9F row.
const QString kText = QStringLiteral("çãõáéêíóúà\r\nÇÃ €“");
// The bytes kText must have in the WIN1252 and NONE databases; storeRow also inserts them as a hex
// literal, so the row holds exactly these bytes and no client-side conversion takes part.
const QString kTextHex1252 = QStringLiteral("E7E3F5E1E9EAEDF3FAE00D0AC7C3208093");
// The same text as UTF8 bytes; hexOf returns it only for the UTF8 database.
const QString kTextHexUtf8 =
    QStringLiteral("C3A7C3A3C3B5C3A1C3A9C3AAC3ADC3B3C3BAC3A00D0AC387C38320E282ACE2809C");
// The characters of kText: ten letters, CR and LF, two letters, a blank and two symbols, 10 + 2 +
// 2 + 1 + 2 = 17. paddedHex depends on this count.
const int kTextLength = 17;

// Chooses by exact name: "UTF8" gets the UTF8 bytes, and any other name (here WIN1252 and NONE)
// gets the Windows-1252 bytes, which is what these tests expect a NONE database to hold.
QString hexOf(const QString& charset)
{
    return charset == QLatin1String("UTF8") ? kTextHexUtf8 : kTextHex1252;
}

// CHAR(20) stores the text padded with blanks to 20 characters.
QString paddedHex(const QString& charset)
{
    // The padding is counted in characters, not bytes: 20 - 17 = 3 blanks, so both byte strings
    // end with "202020", although the UTF8 one is longer.
    return hexOf(charset) + QStringLiteral("20").repeated(20 - kTextLength);
}

} // namespace

// Each data row names a charset; m_paths turns that name into the database file created for it, so
// every test works on the same three databases and only replaces their rows.
class TestDbFirebirdCharsets : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test, so the database files exist when the data-driven tests look them
    // up by charset.
    void initTestCase();
    void readAndPostUnchanged_data();
    void readAndPostUnchanged();
    void writeText_data();
    void writeText();
    void textOutsideTheCharset_data();
    void textOutsideTheCharset();
    void parameterInTheColumnsCharset_data();
    void parameterInTheColumnsCharset();
    void undefinedBytesRoundTrip_data();
    void undefinedBytesRoundTrip();
    void eachColumnByItsOwnCharset();
    void lengthInCharacters_data();
    void lengthInCharacters();

private:
    // Adds one "charset" column with a row for each database; the row values must match the keys
    // that initTestCase puts in m_paths.
    void addCharsets();
    // For a name missing from m_paths, QHash::value returns an empty path.
    QString pathFor(const QString& charset) const { return m_paths.value(charset); }
    void storeRow(const QString& path, const QString& hex);

    // Charset name ("WIN1252", "NONE", "UTF8") to database path.
    QHash<QString, QString> m_paths;
};

// Each database file is named "db_cs_" plus the charset in lower case, for example "db_cs_utf8",
// and is created with that charset as its default.
void TestDbFirebirdCharsets::initTestCase()
{
    for (const char* charset : {"WIN1252", "NONE", "UTF8"}) {
        const QString name = QString::fromLatin1(charset);
        m_paths.insert(name,
                       FirebirdTestDb::create("db_cs_" + name.toLower(), QString::fromLatin1(kSchema), name));
    }
}

void TestDbFirebirdCharsets::addCharsets()
{
    QTest::addColumn<QString>("charset");
    for (const char* charset : {"WIN1252", "NONE", "UTF8"})
        QTest::newRow(charset) << QString::fromLatin1(charset);
}

// Deletes every row and inserts row 1 through isql-fb with the same hex literal in all three
// columns, so the stored bytes are the ones given and the access layer is not involved. The hex
// must have an even number of digits.
void TestDbFirebirdCharsets::storeRow(const QString& path, const QString& hex)
{
    FirebirdTestDb::run(
        path,
        QStringLiteral("delete from texts;\ninsert into texts values (1, x'%1', x'%1', x'%1');").arg(hex));
}

void TestDbFirebirdCharsets::readAndPostUnchanged_data()
{
    addCharsets();
}

// Bytes stored directly must decode to kText, and setting each column to the text it read must
// store the very same bytes again, pad included.
void TestDbFirebirdCharsets::readAndPostUnchanged()
{
    QFETCH(QString, charset);
    const QString path = pathFor(charset);
    storeRow(path, hexOf(charset));

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select * from texts"));
    query.open();
    QCOMPARE(query.field(QStringLiteral("V")).asString(), kText);
    QCOMPARE(query.field(QStringLiteral("C")).asString(), kText); // the pad blanks are not data
    QCOMPARE(query.field(QStringLiteral("B")).asString(), kText);

    // Every column is assigned its own value before the post, so the post has to encode all three
    // columns and write them back.
    query.edit();
    for (const char* column : {"V", "C", "B"})
        query.field(QString::fromLatin1(column))
            .setAsString(query.field(QString::fromLatin1(column)).asString());
    query.post();

    // storedHex reads the bytes the server holds, so this fails on any change of encoding even
    // when the decoded text would look the same.
    QCOMPARE(DbFixture::storedHex(path, "texts", "v", "id = 1"), hexOf(charset));
    QCOMPARE(DbFixture::storedHex(path, "texts", "c", "id = 1"), paddedHex(charset));
    QCOMPARE(DbFixture::storedHex(path, "texts", "b", "id = 1"), hexOf(charset));
}

void TestDbFirebirdCharsets::writeText_data()
{
    addCharsets();
}

// The row starts as a one-letter text, so whatever the checks find afterwards came from
// setAsString and the post.
void TestDbFirebirdCharsets::writeText()
{
    QFETCH(QString, charset);
    const QString path = pathFor(charset);
    storeRow(path, QStringLiteral("78")); // "x"

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select * from texts"));
    query.open();
    query.edit();
    for (const char* column : {"v", "c", "b"})
        query.field(QString::fromLatin1(column)).setAsString(kText);
    query.post();

    QCOMPARE(DbFixture::storedHex(path, "texts", "v", "id = 1"), hexOf(charset));
    QCOMPARE(DbFixture::storedHex(path, "texts", "c", "id = 1"), paddedHex(charset));
    QCOMPARE(DbFixture::storedHex(path, "texts", "b", "id = 1"), hexOf(charset));
}

void TestDbFirebirdCharsets::textOutsideTheCharset_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("column");
    // Null only where the post succeeds: errorOf has to return a null string there, not just an
    // empty one.
    QTest::addColumn<QString>("error"); // null: stored
    // %1 is the field name and %2 the database charset, for example "V" and "WIN1252".
    const QString outside = QStringLiteral(
        "O campo '%1' não aceita o texto informado: há caracteres que não existem no conjunto de "
        "caracteres %2 do banco");
    QTest::newRow("WIN1252 varchar") << "WIN1252"
                                     << "V" << outside.arg("V", "WIN1252");
    QTest::newRow("WIN1252 blob") << "WIN1252"
                                  << "B" << outside.arg("B", "WIN1252");
    // The NONE database refuses the text just as WIN1252 does, so NONE columns are written with
    // the Windows-1252 set and not as raw bytes.
    QTest::newRow("NONE varchar") << "NONE"
                                  << "V" << outside.arg("V", "NONE");
    QTest::newRow("UTF8 varchar") << "UTF8"
                                  << "V" << QString();
    QTest::newRow("UTF8 blob") << "UTF8"
                               << "B" << QString();
}

void TestDbFirebirdCharsets::textOutsideTheCharset()
{
    QFETCH(QString, charset);
    QFETCH(QString, column);
    QFETCH(QString, error);
    const QString path = pathFor(charset);
    storeRow(path, QStringLiteral("78"));
    // The dump is taken before the edit, so that a refused post can be shown to leave the whole
    // table unchanged, not only the edited column.
    const QString before = DbFixture::dump(path, QStringLiteral("texts"));

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select * from texts"));
    query.open();
    query.edit();
    // The check mark has no place in the single-byte sets, which is why only the UTF8 rows expect
    // the text to be stored.
    query.field(column).setAsString(QStringLiteral("✓ ok"));
    QCOMPARE(errorOf([&] { query.post(); }), error);
    if (error.isNull()) {
        // On UTF8 the text is stored as encoded; the fixed hex pins the exact bytes.
        QCOMPARE(DbFixture::storedHex(path, "texts", column, "id = 1"), QStringLiteral("E29C93206F6B"));
    } else {
        // A refused post leaves the row in edit, so it can be corrected and posted again.
        QVERIFY(query.isEditing());
        QCOMPARE(DbFixture::dump(path, QStringLiteral("texts")), before);
    }
}

void TestDbFirebirdCharsets::parameterInTheColumnsCharset_data()
{
    addCharsets();
}

// The parameter has to be encoded the way the column is before the server compares: the whole
// kText finds row 1, and its first five characters find nothing, which shows the match is on the
// full text and not on a prefix.
void TestDbFirebirdCharsets::parameterInTheColumnsCharset()
{
    QFETCH(QString, charset);
    const QString path = pathFor(charset);
    storeRow(path, hexOf(charset));

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select id from texts where v = :texto"));
    query.setParamText(QStringLiteral("TEXTO"), kText);
    query.open();
    QCOMPARE(query.recordCount(), 1);
    query.close();
    // Given in lower case, it still replaces the value of :texto set above as "TEXTO"; if it did
    // not, the old value would stay and the count would be 1.
    query.setParamText(QStringLiteral("texto"), kText.left(5));
    query.open();
    QCOMPARE(query.recordCount(), 0);
}

void TestDbFirebirdCharsets::undefinedBytesRoundTrip_data()
{
    // Only the single-byte databases, where every byte value can be stored in a text column.
    QTest::addColumn<QString>("charset");
    QTest::newRow("WIN1252") << "WIN1252";
    QTest::newRow("NONE") << "NONE";
}

void TestDbFirebirdCharsets::undefinedBytesRoundTrip()
{
    // The five bytes Windows-1252 leaves undefined, and the neighbours of each.
    QFETCH(QString, charset);
    const QString path = pathFor(charset);
    // Stored in all three columns, but only v and b are checked afterwards.
    const QString hex = QStringLiteral("80818C8D8E8F90919C9D9E9FA0FF");
    storeRow(path, hex);

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select * from texts"));
    query.open();
    const QString text = query.field(QStringLiteral("v")).asString();
    // Each byte reads as a character of its own, the undefined ones as the control character with
    // the same code, so writing the text back can give the same bytes.
    QCOMPARE(text, QStringLiteral("€\u0081Œ\u008DŽ\u008F\u0090‘œ\u009DžŸ\u00A0ÿ"));
    query.edit();
    query.field(QStringLiteral("v")).setAsString(text);
    // b is written back from its own text; v uses the text already checked above.
    query.field(QStringLiteral("b")).setAsString(query.field(QStringLiteral("b")).asString());
    query.post();
    QCOMPARE(DbFixture::storedHex(path, "texts", "v", "id = 1"), hex);
    QCOMPARE(DbFixture::storedHex(path, "texts", "b", "id = 1"), hex);
}

// Works in the UTF8 database, on columns that declare their own sets: each one must be decoded and
// encoded by its column's set, not by the database's.
void TestDbFirebirdCharsets::eachColumnByItsOwnCharset()
{
    const QString path = pathFor(QStringLiteral("UTF8"));
    FirebirdTestDb::run(
        path, QStringLiteral("recreate table mixed (id integer not null primary key,\n"
                             "  w varchar(40) character set win1252, n varchar(40) character set none,\n"
                             "  u varchar(40) character set utf8, l varchar(40) character set iso8859_1);\n"
                             "commit;\n"
                             "insert into mixed values (1, x'%1', x'%1', x'%2', x'E7E3');")
                  .arg(kTextHex1252, kTextHexUtf8));

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QMisto"));
    query.setSql(QStringLiteral("select * from mixed"));
    query.open();
    for (const char* column : {"w", "n", "u"})
        QCOMPARE(query.field(QString::fromLatin1(column)).asString(), kText);
    QCOMPARE(query.field(QStringLiteral("l")).asString(), QStringLiteral("çã"));

    query.edit();
    for (const char* column : {"w", "n", "u", "l"})
        query.field(QString::fromLatin1(column)).setAsString(QStringLiteral("Ação"));
    query.post();
    // The three single-byte columns must hold the same bytes for this text; only the UTF8 column
    // differs.
    QCOMPARE(DbFixture::storedHex(path, "mixed", "w", "id = 1"), QStringLiteral("41E7E36F"));
    QCOMPARE(DbFixture::storedHex(path, "mixed", "n", "id = 1"), QStringLiteral("41E7E36F"));
    QCOMPARE(DbFixture::storedHex(path, "mixed", "u", "id = 1"), QStringLiteral("41C3A7C3A36F"));
    QCOMPARE(DbFixture::storedHex(path, "mixed", "l", "id = 1"), QStringLiteral("41E7E36F"));
}

void TestDbFirebirdCharsets::lengthInCharacters_data()
{
    addCharsets();
}

// Whatever the set, the limit is the column's declared number of characters,
// though a UTF8 column holds four bytes for each: a text that fills it is
// written, one character more is refused and leaves nothing of itself in the
// row, so that a write that follows stores the values as they were.
void TestDbFirebirdCharsets::lengthInCharacters()
{
    QFETCH(QString, charset);
    const QString path = pathFor(charset);
    storeRow(path, QStringLiteral("78"));
    const QString before = DbFixture::dump(path, QStringLiteral("texts"));

    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, path);
    db::Query query(connection, QStringLiteral("QTextos"));
    query.setSql(QStringLiteral("select * from texts"));
    query.open();
    query.edit();
    // The length is checked when the value is set, not at the post: 21 characters for CHAR(20)
    // raise at once and name the field in upper case.
    QCOMPARE(
        errorOf([&] { query.field(QStringLiteral("c")).setAsString(QString(21, u'ç')); }),
        QStringLiteral(
            "O texto do campo 'C' tem 21 caracteres, mas o campo aceita no máximo 20; nada foi gravado."));
    QCOMPARE(
        errorOf([&] { query.field(QStringLiteral("v")).setAsString(QString(101, u'ã')); }),
        QStringLiteral(
            "O texto do campo 'V' tem 101 caracteres, mas o campo aceita no máximo 100; nada foi gravado."));
    // After both refusals this post must leave the dump unchanged: neither refused value was kept
    // in the row.
    query.post();
    QCOMPARE(DbFixture::dump(path, QStringLiteral("texts")), before);

    query.edit();
    // Exactly the limit is accepted in every set, though in UTF8 these 20 characters take 40 bytes
    // and the 100 below take 200.
    query.field(QStringLiteral("c")).setAsString(QString(20, u'ç'));
    query.field(QStringLiteral("v")).setAsString(QString(100, u'ã'));
    query.post();
    query.close();
    // Reopening reads the values back from the server, not from the row just posted.
    query.open();
    QCOMPARE(query.field(QStringLiteral("c")).asString(), QString(20, u'ç'));
    QCOMPARE(query.field(QStringLiteral("v")).asString(), QString(100, u'ã'));
}

QTEST_GUILESS_MAIN(TestDbFirebirdCharsets)
#include "tst_db_firebird_charsets.moc"
