// The issuer's name next to its code: looked up at the end of loading and each
// time the focus leaves the code input, with the code exactly as typed, against
// issuer codes kept as text and as integers.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsDb.h"

#include <QtTest>

namespace {

// Issuer codes kept as text, where blanks are part of the code.
const char* const kTextCodes = "drop table emitente; commit;"
                               "create table emitente (codigo varchar(10) not null primary key, "
                               "razao_social varchar(100), filial varchar(80)); commit;"
                               "insert into emitente (codigo, filial) values ('7', 'Loja Sete');"
                               "insert into emitente (codigo, filial) values (' 7', 'Loja Sete, com espaço');"
                               "insert into emitente (codigo, filial) values ('07', 'Loja Zero Sete');"
                               "insert into emitente (codigo, filial) values ('8', NULL);"
                               "update parametros set ID_EMITENTE = 7;";

} // namespace

// Tests the issuer name shown beside its code on two shared Firebird databases created once, one
// with integer codes and one whose codes are text; init resets the integer one and gives each test
// fresh dialogs and a fresh application.
class TestIssuerLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nameAfterLoadMatchesCode_data();
    void nameAfterLoadMatchesCode();
    void codeLookedUpAsTyped_data();
    void codeLookedUpAsTyped();
    void leavingTheInputRunsTheLookup();
    void databaseFailureKeepsTheName();

private:
    // Calls the exit handler directly, inside Application::guard, so a failing lookup ends up
    // among the recorded dialog errors, as databaseFailureKeepsTheName expects, instead of ending
    // the test.
    void leaveCodeInput(TForm1& form)
    {
        pdv::Application::guard([&] { form.edit_ID_EmitenteExit(); });
    }

    QString m_integerCodes;
    QString m_textCodes;
    // The application is built on *m_dialogs, so cleanup destroys m_app before m_dialogs.
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
};

void TestIssuerLookup::initTestCase()
{
    // The integer database keeps issuers 1 and 2, whose names the data rows expect.
    m_integerCodes = SettingsDb::create("set_issuer_integer");
    // kTextCodes replaces the issuer table with text codes and sets ID_EMITENTE to 7, so the
    // window opens showing "Loja Sete".
    m_textCodes = SettingsDb::create("set_issuer_text", kTextCodes);
}

void TestIssuerLookup::init()
{
    // nameAfterLoadMatchesCode writes other codes, 99 among them, which shows no name; putting
    // back 2 before every test keeps a name shown on load, which databaseFailureKeepsTheName
    // needs.
    FirebirdTestDb::run(m_integerCodes, "update parametros set ID_EMITENTE = 2;");
    // Fresh dialogs each time, so errors() starts empty in every test.
    m_dialogs = std::make_unique<FakeDialogs>();
    m_app = std::make_unique<pdv::Application>(*m_dialogs);
}

void TestIssuerLookup::cleanup()
{
    m_app.reset();
    m_dialogs.reset();
}

void TestIssuerLookup::nameAfterLoadMatchesCode_data()
{
    QTest::addColumn<QString>("idEmitente");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << "1"
                       << "Matriz - Centro";
    QTest::newRow("2") << "2"
                       << "Filial Jardim São Paulo";
    // An unknown code leaves the name empty without an error, and the lookup query stays open.
    QTest::newRow("no such issuer") << "99"
                                    << "";
}

void TestIssuerLookup::nameAfterLoadMatchesCode()
{
    QFETCH(QString, idEmitente);
    QFETCH(QString, name);
    // The code goes into the update as written, so each row's code must be a valid integer
    // literal.
    FirebirdTestDb::run(m_integerCodes, "update parametros set ID_EMITENTE = " + idEmitente + ";");
    auto form = SettingsDb::openWindow(m_integerCodes);
    // Loading must report no error before the fields are read.
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form->edit_ID_Emitente->text(), idEmitente);
    QCOMPARE(form->edit_emitente->text(), name);
    QVERIFY(form->qr_emitente->isActive());
}

void TestIssuerLookup::codeLookedUpAsTyped_data()
{
    QTest::addColumn<bool>("textCodes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("text code") << true << "7"
                               << "Loja Sete";
    QTest::newRow("text code with a leading blank") << true << " 7"
                                                    << "Loja Sete, com espaço";
    QTest::newRow("text code with a leading zero") << true << "07"
                                                   << "Loja Zero Sete";
    QTest::newRow("issuer without a name") << true << "8"
                                           << "";
    // "70" does not find "7": text codes are compared whole.
    QTest::newRow("unknown text code") << true << "70"
                                       << "";
    // An empty code finds no issuer and clears the name, with no error.
    QTest::newRow("empty text code") << true << ""
                                     << "";
    QTest::newRow("integer code") << false << "1"
                                  << "Matriz - Centro";
    // The database converts the text to compare it with an integer column.
    QTest::newRow("integer code with blanks") << false << "  2 "
                                              << "Filial Jardim São Paulo";
    QTest::newRow("unknown integer code") << false << "3"
                                          << "";
}

void TestIssuerLookup::codeLookedUpAsTyped()
{
    QFETCH(bool, textCodes);
    QFETCH(QString, code);
    QFETCH(QString, name);
    auto form = SettingsDb::openWindow(textCodes ? m_textCodes : m_integerCodes);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    // The window opens with a name, so an empty name expected below shows that the lookup cleared
    // it.
    QVERIFY(!form->edit_emitente->text().isEmpty());
    form->edit_ID_Emitente->setText(code);
    leaveCodeInput(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form->edit_emitente->text(), name);
    QCOMPARE(form->edit_ID_Emitente->text(), code);
}

// By the Tab key and by a click elsewhere, with the code changed or not.
void TestIssuerLookup::leavingTheInputRunsTheLookup()
{
    // A database of its own, since the update further down changes an issuer's name.
    const QString db = SettingsDb::create("set_issuer_focus");
    auto form = SettingsDb::openWindow(db);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Page 5 is the one holding edit_ID_Emitente.
    form->PG->setCurrentIndex(5);

    form->edit_ID_Emitente->setFocus();
    QTRY_VERIFY(form->edit_ID_Emitente->hasFocus());
    // The whole code is selected, so typing "1" replaces the loaded 2.
    form->edit_ID_Emitente->selectAll();
    QTest::keyClicks(form->edit_ID_Emitente, "1");
    QCOMPARE(form->edit_emitente->text(),
             QStringLiteral("Filial Jardim São Paulo")); // typing looks nothing up
    // Tab moves the focus on, which runs the lookup.
    QTest::keyClick(form->edit_ID_Emitente, Qt::Key_Tab);
    QTRY_VERIFY(!form->edit_ID_Emitente->hasFocus());
    QCOMPARE(form->edit_emitente->text(), QStringLiteral("Matriz - Centro"));

    // The code unchanged: the lookup runs again and shows what the table holds now.
    FirebirdTestDb::run(db, "update emitente set filial = 'Matriz - Novo Endereço' where codigo = 1;");
    form->edit_ID_Emitente->setFocus();
    QTRY_VERIFY(form->edit_ID_Emitente->hasFocus());
    // A click on another input takes the focus away with the code left as it was.
    QTest::mouseClick(form->edit_recemail, Qt::LeftButton);
    QTRY_VERIFY(form->edit_recemail->hasFocus());
    QCOMPARE(form->edit_emitente->text(), QStringLiteral("Matriz - Novo Endereço"));
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
}

// A code the database cannot compare with its integer codes: the default error
// report, and the name shown stays.
void TestIssuerLookup::databaseFailureKeepsTheName()
{
    auto form = SettingsDb::openWindow(m_integerCodes);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    const QString shown = form->edit_emitente->text();
    QVERIFY(!shown.isEmpty());
    // "12a" cannot be converted for comparison with the integer codes.
    form->edit_ID_Emitente->setText("12a");
    leaveCodeInput(*form);
    // Exactly one error, carrying the database's conversion message.
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().contains("conversion error"),
             qPrintable(m_dialogs->errors().first()));
    QCOMPARE(form->edit_emitente->text(), shown);
    // The failed lookup leaves its query closed, while the earlier name stays in place.
    QVERIFY(!form->qr_emitente->isActive());
    QCOMPARE(form->edit_ID_Emitente->text(), QStringLiteral("12a"));
}

QTEST_MAIN(TestIssuerLookup)
#include "tst_issuer_lookup.moc"
