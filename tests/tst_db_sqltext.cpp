// The pieces of the access layer that need no server: named parameters turned
// positional, and the exact Windows-1252 code page.
#include "platform/db/NamedParams.h"
#include "platform/db/Win1252.h"

#include <QtTest>

// Each data-driven pair covers one side of the access layer: db::toPositional rewrites named SQL
// parameters as positional ones, and db::win1252 encodes and decodes the code page.
class TestDbSqlText : public QObject
{
    Q_OBJECT

private slots:
    void namedParameters_data();
    void namedParameters();
    void win1252EveryByteRoundTrips();
    void win1252RefusesWhatItCannotHold_data();
    void win1252RefusesWhatItCannotHold();
};

// Each row gives input SQL, the expected positional text, and the names in the order the
// placeholders appear. A name inside a literal, a quoted identifier or a comment is left
// untouched.
void TestDbSqlText::namedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("issuer lookup") << "select codigo, filial from emitente where codigo=:cod"
                                   << "select codigo, filial from emitente where codigo=?"
                                   << QStringList{"cod"};
    // A repeated name gets its own "?" and its own entry each time it appears, spelled as written,
    // so the names list is never merged or case-folded.
    QTest::newRow("repeated, any case") << "where a = :Cod or b = :COD"
                                        << "where a = ? or b = ?" << QStringList{"Cod", "COD"};
    QTest::newRow("string literal") << "where a = ':x' and b = 'it''s :y' and c = :z"
                                    << "where a = ':x' and b = 'it''s :y' and c = ?" << QStringList{"z"};
    QTest::newRow("quoted identifier") << "select \":a\" from t where x = :b"
                                       << "select \":a\" from t where x = ?" << QStringList{"b"};
    // The line comment ends at the newline, so ":c_1$" after it counts, and a name may hold
    // digits, "_" and "$".
    QTest::newRow("comments") << "select 1 -- :a\nfrom t /* :b */ where c = :c_1$"
                              << "select 1 -- :a\nfrom t /* :b */ where c = ?" << QStringList{"c_1$"};
    // Neither the "::" cast nor a colon followed by a space starts a name, so the text passes
    // through unchanged with no names.
    QTest::newRow("not a name") << "select a::b, ':' from t where x = : y"
                                << "select a::b, ':' from t where x = : y" << QStringList{};
}

void TestDbSqlText::namedParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    const db::PositionalSql result = db::toPositional(sql);
    QCOMPARE(result.sql, positional);
    QCOMPARE(result.names, names);
}

// Decoding all 256 bytes must give 256 distinct characters, and encoding them must give the same
// bytes back, so the mapping is one to one in both directions.
void TestDbSqlText::win1252EveryByteRoundTrips()
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = db::win1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    // Byte 0x81 decodes to U+0081, the C1 control of the same value, and so does 0x9D below; this
    // keeps the 256 results distinct.
    QCOMPARE(text.mid(0x80, 4), QStringLiteral("€\u0081‚ƒ"));
    QCOMPARE(text.mid(0x9C, 4), QStringLiteral("œ\u009DžŸ"));
    QCOMPARE(text.mid(0xE7, 1), QStringLiteral("ç"));
    QByteArray back;
    QVERIFY(db::win1252::encode(text, back));
    QCOMPARE(back, all);
}

void TestDbSqlText::win1252RefusesWhatItCannotHold_data()
{
    QTest::addColumn<QString>("text");
    // U+0080 is refused even though 0x80 is a byte, because 0x80 already decodes to the euro sign;
    // accepting it would break the round trip.
    QTest::newRow("C1 control whose byte is the euro sign") << QStringLiteral("a\u0080");
    QTest::newRow("check mark") << QStringLiteral("ok ✓");
    QTest::newRow("outside the BMP") << QStringLiteral("😀");
    QTest::newRow("Greek") << QStringLiteral("π");
}

void TestDbSqlText::win1252RefusesWhatItCannotHold()
{
    QFETCH(QString, text);
    QByteArray bytes;
    // Only the false result is checked; what encode leaves in bytes on refusal is not.
    QVERIFY(!db::win1252::encode(text, bytes));
}

QTEST_GUILESS_MAIN(TestDbSqlText)
#include "tst_db_sqltext.moc"
