// When "&Salvar" must not write, and when it may write later: after a load that
// did not fill every control, with the row locked by another program, and with
// the connection lost since loading.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingDrivers.h"
#include "support/RowLock.h"
#include "support/ScriptedAppTest.h"
#include "support/SettingsDb.h"

#include <QProcess>
#include <QRadioButton>
#include <QtTest>

using SettingsDb::Row;

namespace {

const QString kNotLoaded = QStringLiteral(
    "Não é possível salvar: as configurações não foram carregadas por completo do banco de dados conectado.");

} // namespace

class TestSaveGuard : public ScriptedAppTest
{
    Q_OBJECT
private slots:

    void incompleteLoadRefusesSaving();
    void failedModeSwitchRefusesSaving();
    void rowLockedByAnotherProgram();
    void connectionLostSinceLoading();

private:
    static void save(TForm1& form) { form.BtnOk1->click(); }
    bool terminated() const { return m_app->terminated(); }
};

// The SQL Server database lacks a column: loading stops there and saving is
// refused, so that values of the half-loaded window reach no database. A switch
// to Firebird that loads completely makes saving possible again.
void TestSaveGuard::incompleteLoadRefusesSaving()
{
    const QString sqlServer = SettingsDb::create("set_guard_sqlserver", "alter table parametros drop WEB;");
    const QString firebird =
        SettingsDb::create("set_guard_firebird", "update parametros set NFCE_NUMERO = '42';");
    const Row sqlServerBefore = SettingsDb::onlyRow(sqlServer);
    const Row firebirdBefore = SettingsDb::onlyRow(firebird);
    SettingsDb::TwoDatabaseWindow window(sqlServer, firebird);
    TForm1& form = *window.form;
    QCOMPARE(m_dialogs->errors(), QStringList{"QBuscaPara: Field 'WEB' not found."});
    QCOMPARE(form.rg_modo_conexao->itemIndex(), 0);
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("000123"));

    m_dialogs->boxes.clear();
    save(form);
    QCOMPARE(m_dialogs->errors(), QStringList{kNotLoaded});
    QVERIFY(!terminated());
    QVERIFY(!form.qr_config->isActive());
    QCOMPARE(SettingsDb::onlyRow(sqlServer), sqlServerBefore);
    QCOMPARE(SettingsDb::onlyRow(firebird), firebirdBefore);

    m_dialogs->boxes.clear();
    form.rg_modo_conexao->button(1)->click();
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("42"));
    form.NFCeNumero->setText("43");
    save(form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    QCOMPARE(SettingsDb::onlyRow(firebird)["NFCE_NUMERO"], QStringLiteral("43"));
    QCOMPARE(SettingsDb::onlyRow(sqlServer), sqlServerBefore);
}

// Loaded from the SQL Server database; the technician picks "Firebird", which
// does not answer. The window still shows the first database's values while the
// connection now names the other one: saving is refused.
void TestSaveGuard::failedModeSwitchRefusesSaving()
{
    const QString sqlServer = SettingsDb::create("set_guard_switch");
    const Row before = SettingsDb::onlyRow(sqlServer);
    SettingsDb::TwoDatabaseWindow window(sqlServer, QString());
    TForm1& form = *window.form;
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());

    form.rg_modo_conexao->button(1)->click();
    QCOMPARE(m_dialogs->errors().size(), 1);
    QCOMPARE(form.rg_modo_conexao->itemIndex(), 1);

    m_dialogs->boxes.clear();
    save(form);
    QCOMPARE(m_dialogs->errors(), QStringList{kNotLoaded});
    QVERIFY(!terminated());
    QCOMPARE(SettingsDb::onlyRow(sqlServer), before);
}

// Another program holds the row: saving says so and what to do, with the
// database's answer on the next lines, and writes nothing; once the row is
// free, saving again writes it.
void TestSaveGuard::rowLockedByAnotherProgram()
{
    const QString db = SettingsDb::create("set_guard_lock");
    const Row before = SettingsDb::onlyRow(db);
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    form->NFCeNumero->setText("000200");

    RowLock lock(db);
    QVERIFY(lock.waitHeld());
    save(*form);
    QCOMPARE(m_dialogs->errors().size(), 1);
    const QStringList lines = m_dialogs->errors().first().split(u'\n');
    QCOMPARE(lines.first(),
             QStringLiteral("Outro programa está gravando este registro no banco de dados neste "
                            "momento; nada foi gravado. Tente novamente em instantes."));
    QCOMPARE(lines.value(1), QStringLiteral("deadlock"));
    QCOMPARE(lines.value(2), QStringLiteral("-update conflicts with concurrent update"));
    QVERIFY(!terminated());
    QCOMPARE(form->NFCeNumero->text(), QStringLiteral("000200"));
    lock.release();
    QCOMPARE(SettingsDb::onlyRow(db), before);

    m_dialogs->boxes.clear();
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    const Row after = SettingsDb::onlyRow(db);
    QCOMPARE(after["NFCE_NUMERO"], QStringLiteral("000200"));
    QCOMPARE(after["OBSERVACAO"], before["OBSERVACAO"]);
}

// The server drops the window's attachment after loading: the first "&Salvar"
// reports it and keeps the window; the next one connects again and writes.
void TestSaveGuard::connectionLostSinceLoading()
{
    const QString db = SettingsDb::create("set_guard_lost");
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    const Row before = SettingsDb::onlyRow(db);
    form->NFCeNumero->setText("000300");
    form->rgTef->setItemIndex(1);

    FirebirdTestDb::run(db, "delete from mon$attachments where mon$attachment_id <> current_connection;");
    save(*form);
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().contains("shutdown"), qPrintable(m_dialogs->errors().first()));
    QVERIFY(!terminated());
    QCOMPARE(form->NFCeNumero->text(), QStringLiteral("000300"));
    QCOMPARE(form->rgTef->itemIndex(), 1);
    QCOMPARE(SettingsDb::onlyRow(db), before);

    m_dialogs->boxes.clear();
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    const Row after = SettingsDb::onlyRow(db);
    QCOMPARE(after["NFCE_NUMERO"], QStringLiteral("000300"));
    QCOMPARE(after["HAB_TEF"], QStringLiteral("1"));
}

QTEST_MAIN(TestSaveGuard)
#include "tst_save_guard.moc"
