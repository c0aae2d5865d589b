// Column types against the real Firebird server: each stored value read as an
// integer and as text, written back unchanged and read again; and texts and
// integers written into each kind of column.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/DbErrors.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"

#include <QtTest>

namespace {

// One column per kind of type, all nullable except id, so each case sets a single column and
// leaves the rest NULL.
const char* const kSchema = R"(
create table kinds (
  id integer not null primary key,
  c_small smallint, c_int integer, c_big bigint,
  c_num152 numeric(15,2), c_num184 numeric(18,4),
  c_vc varchar(300), c_ch char(10), c_blob blob sub_type text,
  c_dbl double precision, c_date date, c_ts timestamp, c_bool boolean);
)";

// The message asInteger raises when it reads a value, with the value's text, for example
// notInteger("12a") gives "'12a' is not a valid integer value". Setters raise longer messages that
// also name the field.
QString notInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// What a column holds, as the database itself shows it: NULL, or the text of
// its value in brackets.
QString probe(const QString& path, const QString& column)
{
    // The brackets make an empty text "[]", different from NULL, and show CHAR padding, as in "[ab
    // ]". isqlValue needs a single row, which holds because every case leaves only row 1.
    // VARCHAR(1000) is large enough for the longest value written, 300 characters.
    return DbFixture::isqlValue(
        path,
        QStringLiteral("select coalesce('[' || cast(%1 as varchar(1000)) || ']', 'NULL') as v from kinds")
            .arg(column));
}

} // namespace

// All cases share one connection and one table; each data row rebuilds row 1 before it reads or
// writes.
class TestDbFirebirdTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readAndWriteBack_data();
    void readAndWriteBack();
    void write_data();
    void write();

private:
    void storeRow(const QString& column, const QString& literal);

    // Path of the database that initTestCase creates; every case uses it.
    QString m_path;
    // Opened on the database once, in initTestCase, and used by every query of every case.
    db::Connection m_connection{QStringLiteral("Conec")};
};

void TestDbFirebirdTypes::initTestCase()
{
    // The database is created once for the whole run; each case replaces its rows through storeRow
    // or through the insert in write.
    m_path = FirebirdTestDb::create(QStringLiteral("db_types"), QString::fromLatin1(kSchema));
    DbFixture::useDatabase(m_connection, m_path);
}

// Deletes all rows and inserts row 1 with only the given column set. The literal goes in as given,
// so text has to come with its quotes and expressions such as ascii_char(13) work.
void TestDbFirebirdTypes::storeRow(const QString& column, const QString& literal)
{
    FirebirdTestDb::run(m_path,
                        QStringLiteral("delete from kinds;\ninsert into kinds (id, %1) values (1, %2);")
                            .arg(column, literal));
}

void TestDbFirebirdTypes::readAndWriteBack_data()
{
    QTest::addColumn<QString>("column");
    // Inserted into the column as written, for example "'abc'" or "null".
    QTest::addColumn<QString>("stored");  // SQL literal
    QTest::addColumn<QString>("integer"); // the integer read, or the message raised
    QTest::addColumn<QString>("text");
    // An empty value means probe must show what it showed before the write; "[]" means an empty
    // text was stored where a NULL was.
    QTest::addColumn<QString>("after"); // what the column holds after writing the text back; null: unchanged

    // Nine characters repeated 30 times: 270 characters, within VARCHAR(300).
    const QString longText = QString(QStringLiteral("Ação çõ é")).repeated(30);
    const QString crlf = QStringLiteral("linha 1\r\nação\r\n");

    // NULL reads as integer 0 and as empty text; writing that empty text back into a number column
    // stores NULL again, so nothing changes.
    QTest::newRow("smallint NULL") << "c_small"
                                   << "null"
                                   << "0"
                                   << ""
                                   << "";
    QTest::newRow("smallint 0") << "c_small"
                                << "0"
                                << "0"
                                << "0"
                                << "";
    QTest::newRow("smallint min") << "c_small"
                                  << "-32768"
                                  << "-32768"
                                  << "-32768"
                                  << "";
    QTest::newRow("smallint max") << "c_small"
                                  << "32767"
                                  << "32767"
                                  << "32767"
                                  << "";
    QTest::newRow("integer NULL") << "c_int"
                                  << "null"
                                  << "0"
                                  << ""
                                  << "";
    QTest::newRow("integer min") << "c_int"
                                 << "-2147483648"
                                 << "-2147483648"
                                 << "-2147483648"
                                 << "";
    QTest::newRow("integer max") << "c_int"
                                 << "2147483647"
                                 << "2147483647"
                                 << "2147483647"
                                 << "";
    QTest::newRow("bigint negative") << "c_big"
                                     << "-5"
                                     << "-5"
                                     << "-5"
                                     << "";
    // Beyond the int range asInteger raises, while the text still shows the exact value.
    QTest::newRow("bigint above int") << "c_big"
                                      << "2147483648" << notInteger("2147483648") << "2147483648"
                                      << "";
    QTest::newRow("bigint max") << "c_big"
                                << "9223372036854775807" << notInteger("9223372036854775807")
                                << "9223372036854775807"
                                << "";
    QTest::newRow("bigint min") << "c_big"
                                << "-9223372036854775808" << notInteger("-9223372036854775808")
                                << "-9223372036854775808"
                                << "";
    QTest::newRow("numeric(15,2) NULL") << "c_num152"
                                        << "null"
                                        << "0"
                                        << ""
                                        << "";
    QTest::newRow("numeric(15,2) 0") << "c_num152"
                                     << "0"
                                     << "0"
                                     << "0.00"
                                     << "";
    // The integer drops the fraction toward zero (-12.99 gives -12, -0.0001 gives 0), while the
    // text keeps the scale of the column: "0.00", "1.0050".
    QTest::newRow("numeric(15,2) negative") << "c_num152"
                                            << "-12.99"
                                            << "-12"
                                            << "-12.99"
                                            << "";
    QTest::newRow("numeric(15,2) 1.05") << "c_num152"
                                        << "1.05"
                                        << "1"
                                        << "1.05"
                                        << "";
    // The integer part, 9999999999999, is beyond the int range, so asInteger raises even for a
    // column of a fractional type.
    QTest::newRow("numeric(15,2) large")
        << "c_num152"
        << "9999999999999.99" << notInteger("9999999999999.99") << "9999999999999.99"
        << "";
    QTest::newRow("numeric(18,4) 1.005") << "c_num184"
                                         << "1.005"
                                         << "1"
                                         << "1.0050"
                                         << "";
    QTest::newRow("numeric(18,4) exact")
        << "c_num184"
        << "12345678901234.5678" << notInteger("12345678901234.5678") << "12345678901234.5678"
        << "";
    QTest::newRow("numeric(18,4) tiny negative") << "c_num184"
                                                 << "-0.0001"
                                                 << "0"
                                                 << "-0.0001"
                                                 << "";
    // The lowest value a NUMERIC(18,4) holds: as a scaled 64-bit value it is -9223372036854775808,
    // the 64-bit minimum.
    QTest::newRow("numeric(18,4) min")
        << "c_num184"
        << "-922337203685477.5808" << notInteger("-922337203685477.5808") << "-922337203685477.5808"
        << "";
    // Unlike a NULL number, a NULL text reads as integer with an error on empty text; writing the
    // empty text back stores an empty string, not NULL.
    QTest::newRow("varchar NULL") << "c_vc"
                                  << "null" << notInteger("") << ""
                                  << "[]";
    QTest::newRow("varchar empty") << "c_vc"
                                   << "''" << notInteger("") << ""
                                   << "";
    // Leading blanks and a sign are accepted when read as integer; a trailing blank is refused, as
    // in "varchar trailing blank".
    QTest::newRow("varchar signed with blanks") << "c_vc"
                                                << "'  -42'"
                                                << "-42"
                                                << "  -42"
                                                << "";
    QTest::newRow("varchar plus sign") << "c_vc"
                                       << "'+7'"
                                       << "7"
                                       << "+7"
                                       << "";
    QTest::newRow("varchar trailing letter") << "c_vc"
                                             << "'12a'" << notInteger("12a") << "12a"
                                             << "";
    QTest::newRow("varchar trailing blank") << "c_vc"
                                            << "'4 '" << notInteger("4 ") << "4 "
                                            << "";
    QTest::newRow("varchar above int") << "c_vc"
                                       << "'2147483648'" << notInteger("2147483648") << "2147483648"
                                       << "";
    QTest::newRow("varchar accented") << "c_vc"
                                      << "'Ação çõ'" << notInteger("Ação çõ") << "Ação çõ"
                                      << "";
    QTest::newRow("varchar long") << "c_vc"
                                  << "'" + longText + "'" << notInteger(longText) << longText << "";
    // The blanks a CHAR is padded with are not data: they do not come with the
    // text, and the database pads again on writing.
    QTest::newRow("char padded") << "c_ch"
                                 << "'abc'" << notInteger("abc") << "abc"
                                 << "";
    QTest::newRow("char digits") << "c_ch"
                                 << "'12'"
                                 << "12"
                                 << "12"
                                 << "";
    QTest::newRow("char blanks before") << "c_ch"
                                        << "'  a b'" << notInteger("  a b") << "  a b"
                                        << "";
    QTest::newRow("char full") << "c_ch"
                               << "'dez letras'" << notInteger("dez letras") << "dez letras"
                               << "";
    // A CHAR of blanks only reads as empty text, and writing it back is padded again to the same
    // stored value.
    QTest::newRow("char blanks only") << "c_ch"
                                      << "'   '" << notInteger("") << ""
                                      << "";
    QTest::newRow("blob NULL") << "c_blob"
                               << "null" << notInteger("") << ""
                               << "[]";
    QTest::newRow("blob digits") << "c_blob"
                                 << "'123'"
                                 << "123"
                                 << "123"
                                 << "";
    // The CR LF pairs come back unchanged in the text.
    QTest::newRow("blob CR LF") << "c_blob"
                                << "'linha 1' || ascii_char(13) || ascii_char(10) || 'ação' || "
                                   "ascii_char(13) || ascii_char(10)"
                                << notInteger(crlf) << crlf << "";
    QTest::newRow("blob long") << "c_blob"
                               << "'" + longText + "'" << notInteger(longText) << longText << "";
    QTest::newRow("double") << "c_dbl"
                            << "2.5"
                            << "2"
                            << "2.5"
                            << "";
    QTest::newRow("double negative") << "c_dbl"
                                     << "-7.75"
                                     << "-7"
                                     << "-7.75"
                                     << "";
    // The text of a double uses the exponent form "-1e+300", and the integer error quotes that
    // same form.
    QTest::newRow("double huge") << "c_dbl"
                                 << "-1e300" << notInteger("-1e+300") << "-1e+300"
                                 << "";
    QTest::newRow("date") << "c_date"
                          << "'2024-02-29'" << notInteger("2024-02-29") << "2024-02-29"
                          << "";
    QTest::newRow("timestamp") << "c_ts"
                               << "'2024-01-02 03:04:05.678'" << notInteger("2024-01-02 03:04:05.678")
                               << "2024-01-02 03:04:05.678"
                               << "";
    // A boolean reads as integer 1 and as the text "True"; writing "True" back leaves TRUE stored.
    QTest::newRow("boolean") << "c_bool"
                             << "true"
                             << "1"
                             << "True"
                             << "";
}

// For each stored value: read it as integer and as text, set the text back and post, see what the
// server holds, then reopen and read the text again.
void TestDbFirebirdTypes::readAndWriteBack()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, integer);
    QFETCH(QString, text);
    QFETCH(QString, after);

    storeRow(column, stored);
    const QString before = probe(m_path, column);

    db::Query query(m_connection, QStringLiteral("QKinds"));
    query.setSql(QStringLiteral("select * from kinds"));
    query.open();
    // The same Field is used across edit and post, so it must stay tied to the current row.
    db::Field field = query.field(column);
    int number = 0;
    // errorOf returns a null string when nothing is raised, so the next check compares either the
    // number read or the message.
    const QString error = errorOf([&] { number = field.asInteger(); });
    QCOMPARE(error.isNull() ? QString::number(number) : error, integer);
    QCOMPARE(field.asString(), text);

    query.edit();
    field.setAsString(field.asString());
    query.post();
    // A null or empty after means the write must leave exactly what probe saw before it.
    QCOMPARE(probe(m_path, column), after.isEmpty() ? before : after);

    query.close();
    // Reopening reads from the server, so the text must survive the round trip.
    query.open();
    QCOMPARE(query.field(column).asString(), text);
}

void TestDbFirebirdTypes::write_data()
{
    QTest::addColumn<QString>("column");
    // When true, written is turned into an int with toInt and set with setAsInteger.
    QTest::addColumn<bool>("asInteger"); // setAsInteger(written) instead of setAsString
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("error");  // null: no error
    QTest::addColumn<QString>("stored"); // the column afterwards, as the database shows it

    // Ten characters repeated 30 times: 300 characters, the whole length of VARCHAR(300).
    const QString longText = QString(QStringLiteral("Ação çõ é ")).repeated(30);

    // Setters raise the field name as well, in upper case.
    QTest::newRow("int: text") << "c_int" << false << "abc"
                               << "'abc' is not a valid integer value for field 'C_INT'"
                               << "";
    // Empty text written into an integer column stores NULL; into a VARCHAR it stores an empty
    // string (see "varchar: empty is empty").
    QTest::newRow("int: empty is NULL") << "c_int" << false << "" << QString() << "NULL";
    QTest::newRow("int: blanks and sign") << "c_int" << false << "  -17" << QString() << "[-17]";
    QTest::newRow("int: decimals") << "c_int" << false << "1.5"
                                   << "'1.5' is not a valid integer value for field 'C_INT'"
                                   << "";
    QTest::newRow("int: trailing blank") << "c_int" << false << "5 "
                                         << "'5 ' is not a valid integer value for field 'C_INT'"
                                         << "";
    QTest::newRow("int: above range") << "c_int" << false << "2147483648"
                                      << "'2147483648' is not a valid integer value for field 'C_INT'"
                                      << "";
    QTest::newRow("smallint: above range") << "c_small" << false << "32768"
                                           << "'32768' is not a valid integer value for field 'C_SMALL'"
                                           << "";
    // setAsInteger is checked against the range of the column too: 40000 is beyond SMALLINT's
    // 32767 and is refused with the same message as text.
    QTest::newRow("smallint: integer above range")
        << "c_small" << true << "40000"
        << "'40000' is not a valid integer value for field 'C_SMALL'"
        << "";
    QTest::newRow("bigint: max") << "c_big" << false << "9223372036854775807" << QString()
                                 << "[9223372036854775807]";
    QTest::newRow("bigint: above max")
        << "c_big" << false << "9223372036854775808"
        << "'9223372036854775808' is not a valid integer value for field 'C_BIG'"
        << "";
    // Extra decimals are rounded half away from zero: 1.005 gives 1.01 and -1.005 gives -1.01. A
    // comma is taken as the decimal point, so "12,5" is stored as 12.50.
    QTest::newRow("numeric: rounds half up") << "c_num152" << false << "1.005" << QString() << "[1.01]";
    QTest::newRow("numeric: rounds half away from zero")
        << "c_num152" << false << "-1.005" << QString() << "[-1.01]";
    QTest::newRow("numeric: comma") << "c_num152" << false << "12,5" << QString() << "[12.50]";
    QTest::newRow("numeric: empty is NULL") << "c_num152" << false << "" << QString() << "NULL";
    QTest::newRow("numeric: not a number") << "c_num152" << false << "x1"
                                           << "'x1' is not a valid numeric value for field 'C_NUM152'"
                                           << "";
    QTest::newRow("numeric: exact 18 digits")
        << "c_num184" << false << "12345678901234.5678" << QString() << "[12345678901234.5678]";
    // Scaled by 10^4 this is 9223372036854775808, one past the largest 64-bit value, while
    // -922337203685477.5808 (see readAndWriteBack) still fits.
    QTest::newRow("numeric: beyond 64 bits")
        << "c_num184" << false << "922337203685477.5808"
        << "'922337203685477.5808' is not a valid numeric value for field 'C_NUM184'"
        << "";
    QTest::newRow("numeric: integer") << "c_num152" << true << "7" << QString() << "[7.00]";
    QTest::newRow("varchar: blanks kept") << "c_vc" << false << "  espaços  " << QString() << "[  espaços  ]";
    QTest::newRow("varchar: empty is empty") << "c_vc" << false << "" << QString() << "[]";
    QTest::newRow("varchar: integer") << "c_vc" << true << "-5" << QString() << "[-5]";
    QTest::newRow("varchar: long accented")
        << "c_vc" << false << longText << QString() << "[" + longText + "]";
    // The server pads "ab" with eight blanks to the ten characters of the column.
    QTest::newRow("char: padded by the database") << "c_ch" << false << "ab" << QString() << "[ab        ]";
    QTest::newRow("char: its whole length") << "c_ch" << false << "dez letras" << QString() << "[dez letras]";
    QTest::newRow("char: one past its length")
        << "c_ch" << false << "onze letras"
        << "O texto do campo 'C_CH' tem 11 caracteres, mas o campo aceita no máximo 10; nada foi gravado."
        << "";
    // "-2147483648" has 11 characters, so an integer written into CHAR(10) is refused by length,
    // with the same message as text.
    QTest::newRow("char: integer longer than the column")
        << "c_ch" << true << "-2147483648"
        << "O texto do campo 'C_CH' tem 11 caracteres, mas o campo aceita no máximo 10; nada foi gravado."
        << "";
    QTest::newRow("varchar: one past its length")
        << "c_vc" << false << QString(301, u'ã')
        << "O texto do campo 'C_VC' tem 301 caracteres, mas o campo aceita no máximo 300; nada foi gravado."
        << "";
    QTest::newRow("blob: long accented")
        << "c_blob" << false << longText << QString() << "[" + longText + "]";
    // Stored as 0.25; probe's cast shows it with sixteen decimals.
    QTest::newRow("double: comma") << "c_dbl" << false << "0,25" << QString() << "[0.2500000000000000]";
    QTest::newRow("double: not a number") << "c_dbl" << false << "1/4"
                                          << "'1/4' is not a valid float value for field 'C_DBL'"
                                          << "";
    QTest::newRow("date") << "c_date" << false << "2023-12-31" << QString() << "[2023-12-31]";
    QTest::newRow("date: not a date") << "c_date" << false << "31-31-2023"
                                      << "'31-31-2023' is not a valid date value for field 'C_DATE'"
                                      << "";
    // Integer 0 written into a boolean stores FALSE.
    QTest::newRow("boolean: integer 0") << "c_bool" << true << "0" << QString() << "[FALSE]";
}

// Seeds a full row, sets one column from text or integer, and checks both the error raised and
// what the server holds after the post.
void TestDbFirebirdTypes::write()
{
    QFETCH(QString, column);
    QFETCH(bool, asInteger);
    QFETCH(QString, written);
    QFETCH(QString, error);
    QFETCH(QString, stored);

    // Every column starts with a value, so that a NULL written shows.
    FirebirdTestDb::run(m_path,
                        QStringLiteral("delete from kinds;\n"
                                       "insert into kinds values (1, 1, 99, 1, 1, 1, 'x', 'x', 'x', 1, "
                                       "'2000-01-01', '2000-01-01', true);"));
    // Read after seeding, so that a refused write can be compared with the seeded value.
    const QString before = probe(m_path, column);
    db::Query query(m_connection, QStringLiteral("QKinds"));
    query.setSql(QStringLiteral("select * from kinds"));
    query.open();
    query.edit();
    // The setter runs inside errorOf because a refused value is raised while it is set, before any
    // post.
    const QString raised = errorOf([&] {
        if (asInteger)
            query.field(column).setAsInteger(written.toInt());
        else
            query.field(column).setAsString(written);
    });
    QCOMPARE(raised, error);
    // A refused value leaves the column as it was: a write that follows
    // stores the old value, not part of the new one.
    query.post();
    // With no error the column must show the expected value; after a refusal, the value it had
    // before.
    QCOMPARE(probe(m_path, column), error.isNull() ? stored : before);
}

QTEST_GUILESS_MAIN(TestDbFirebirdTypes)
#include "tst_db_firebird_types.moc"
