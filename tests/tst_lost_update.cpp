// Another program writes the settings row while the window is open: the till
// advances the invoice number with each sale, a second window saves its own
// changes. Saving keeps what they wrote unless the technician changed the same
// setting, and otherwise writes exactly what it always did.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/ConnectionChain.h"
#include "store/SettingsSave.h"
#include "support/DbFixture.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingDrivers.h"
#include "support/ScriptedAppTest.h"
#include "support/SettingsDb.h"
#include "ui/SettingsBinding.h"

#include <QRadioButton>
#include <QtTest>

class TestLostUpdate : public ScriptedAppTest
{
    Q_OBJECT
private slots:

    void otherWritesAreKeptUnlessTheTechnicianChangedThem();
    void nobodyElseWroteSavesAsItAlwaysDid();
    void modeSwitchTakesANewSnapshot();

private:
    // The other program: its own attachment (isql-fb), committed at once.
    static void otherProgram(const QString& db, const QString& assignments)
    {
        FirebirdTestDb::run(db, "update PARAMETROS set " + assignments + ";");
    }
    void save(TForm1& form)
    {
        form.BtnOk1->click();
        QCOMPARE(m_dialogs->errors().join(u'|'), QString());
        QVERIFY(m_app->terminated());
    }
};

void TestLostUpdate::otherWritesAreKeptUnlessTheTechnicianChangedThem()
{
    const QString db =
        SettingsDb::create("lost_update_merge", "update PARAMETROS set NFCE_NUMERO = '000123', "
                                                "NFCE_SERIE = '1', WEB = 0, HAB_TEF = 0;");
    auto form = SettingsDb::openWindow(db);

    otherProgram(db, "NFCE_NUMERO = '000131', NFCE_SERIE = '9', WEB = 1, HOST_POSTO = NULL");
    form->NFCeSerie->setText("7");        // both changed it
    form->edtCFOPPadrao->setText("5102"); // only the technician
    form->rgTef->setItemIndex(1);         // only the technician
    save(*form);

    const SettingsDb::Row row = SettingsDb::onlyRow(db);
    QCOMPARE(row["NFCE_NUMERO"], QStringLiteral("000131")); // the till's sales go on numbering
    QCOMPARE(row["WEB"], QStringLiteral("1"));
    QCOMPARE(row["HOST_POSTO"], SettingsDb::kNull);
    QCOMPARE(row["NFCE_SERIE"], QStringLiteral("7"));
    QCOMPARE(row["NFCE_CFOP_PADRAO_VENDA"], QStringLiteral("5102"));
    QCOMPARE(row["HAB_TEF"], QStringLiteral("1"));
}

// Two copies of one database, the same edits in the window: one saved as the
// program saves, the other written column by column from the controls with no
// regard for other writers. With nobody else writing, both rows are the same.
void TestLostUpdate::nobodyElseWroteSavesAsItAlwaysDid()
{
    const QString merged = SettingsDb::create("lost_update_same_a");
    const QString plain = SettingsDb::create("lost_update_same_b");
    const auto edit = [](TForm1& form) {
        form.NFCeNumero->setText("000200");
        form.rg_posto->setItemIndex(0);
        form.mmoTextoRodape->setPlainText("Linha 1\nLinha 2");
    };

    auto first = SettingsDb::openWindow(merged);
    edit(*first);
    save(*first);

    m_app = std::make_unique<pdv::Application>(*m_dialogs);
    auto second = SettingsDb::openWindow(plain);
    edit(*second);
    store::saveSettings(*second->qr_config, store::FirebirdMode, nullptr,
                        [&](const store::Column& column) { return ui::controlValue(*second, column); });

    QCOMPARE(DbFixture::dump(merged, "PARAMETROS"), DbFixture::dump(plain, "PARAMETROS"));
    QVERIFY(DbFixture::dump(merged, "PARAMETROS") !=
            DbFixture::dump(SettingsDb::create("lost_update_same_c"), "PARAMETROS"));
}

// Loaded from one database, then switched to another: the row the save
// compares with is the second database's, as loaded after the switch.
void TestLostUpdate::modeSwitchTakesANewSnapshot()
{
    const QString sqlServer =
        SettingsDb::create("lost_update_switch_a", "update PARAMETROS set NFCE_NUMERO = '42';");
    const QString firebird =
        SettingsDb::create("lost_update_switch_b", "update PARAMETROS set NFCE_NUMERO = '77';");
    SettingsDb::TwoDatabaseWindow window(sqlServer, firebird);
    TForm1& form = *window.form;
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("42"));

    form.rg_modo_conexao->button(1)->click();
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("77"));

    otherProgram(firebird, "NFCE_NUMERO = '78'");
    save(form);
    QCOMPARE(SettingsDb::onlyRow(firebird)["NFCE_NUMERO"], QStringLiteral("78"));
    QCOMPARE(SettingsDb::onlyRow(sqlServer)["NFCE_NUMERO"], QStringLiteral("42"));
}

QTEST_MAIN(TestLostUpdate)
#include "tst_lost_update.moc"
