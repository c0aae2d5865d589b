// The till commits the next invoice number while a save or an import is between
// reading the settings row and writing it back. The row is held from the read
// to the commit, so the till's write waits and comes after: the number the till
// wrote is kept, and so is what the technician changed. The till is a real
// second Firebird attachment, on a thread of its own so that it can wait.
#include "app/UPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/ConnectionChain.h"
#include "store/SettingsFile.h"
#include "store/SettingsImport.h"
#include "store/SettingsSave.h"
#include "support/DbFixture.h"
#include "support/FirebirdTestDb.h"
#include "support/ScriptedAppTest.h"
#include "support/SettingsDb.h"
#include "ui/SettingsBinding.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// The till selling: its own attachment writes NFCE_NUMERO through the
// program's own client and commits, waiting for the row when someone holds it.
// Firebird 3 answers a write that waited for a committed one with an update
// conflict; the till then reads the row again and writes once more, as a till
// does with any conflicting write.
class Till
{
public:
    Till(const QString& path, const QString& number)
    {
        m_thread = std::thread([this, path, number] {
            db::Connection connection(QStringLiteral("Till"));
            DbFixture::useDatabase(connection, path);
            db::Query sale(connection, QStringLiteral("QVenda"));
            sale.setSql(QStringLiteral("select * from parametros"));
            for (int attempt = 0; attempt < 3; ++attempt) {
                try {
                    sale.close();
                    sale.open();
                    sale.edit();
                    sale.field(QStringLiteral("NFCE_NUMERO")).setAsString(number);
                    sale.post();
                    m_error.clear();
                    break;
                } catch (const std::exception& e) {
                    m_error = QString::fromUtf8(e.what());
                }
            }
            m_done = true;
        });
    }
    ~Till() { finish(); }
    bool done() const { return m_done; }
    // Waits for the sale to end; its failure, if it failed.
    QString finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    std::atomic<bool> m_done{false};
    QString m_error;
    std::thread m_thread;
};

// Statements of other attachments that wait for a lock: running, as the
// monitoring tables show them to a fresh transaction.
int lockWaiters(const QString& path)
{
    return DbFixture::isqlValue(path, QStringLiteral("select count(*) as v from mon$statements s "
                                                     "where s.mon$state = 1 and s.mon$attachment_id "
                                                     "<> current_connection and s.mon$sql_text "
                                                     "containing 'update'"))
        .toInt();
}

// Starts the till's sale from inside the save's hook and returns once the
// sale has either committed or is waiting for the row.
store::BeforeWrite tillSellsMeanwhile(const QString& path, std::unique_ptr<Till>& till)
{
    return [&till, path](const store::SettingsRow&) {
        till = std::make_unique<Till>(path, QStringLiteral("000131"));
        QTRY_VERIFY_WITH_TIMEOUT(till->done() || lockWaiters(path) > 0, 30000);
    };
}

} // namespace

class TestSaveLock : public ScriptedAppTest
{
    Q_OBJECT
private slots:
    void saveKeepsTheNumberTheTillCommitsMeanwhile();
    void importKeepsTheNumberTheTillCommitsMeanwhile();
    void failedSaveReleasesTheRow();
    void refusedCommitFreesTheRowBeforeTheBox();
};

void TestSaveLock::saveKeepsTheNumberTheTillCommitsMeanwhile()
{
    const QString db = SettingsDb::create("save_lock_save", "update PARAMETROS set NFCE_NUMERO = '000123', "
                                                            "NFCE_SERIE = '1';");
    auto form = SettingsDb::openWindow(db);
    const store::ControlValueOf controls = [&](const store::Column& column) {
        return ui::controlValue(*form, column);
    };
    const store::LoadedSettings loaded =
        store::LoadedSettings::capture(store::SettingsRow::fromQuery(*form->QBuscaPara), controls);
    form->NFCeSerie->setText("7");

    std::unique_ptr<Till> till;
    store::saveSettings(*form->qr_config, store::FirebirdMode, &loaded, controls,
                        tillSellsMeanwhile(db, till));
    QVERIFY(till);
    QCOMPARE(till->finish(), QString());

    const SettingsDb::Row row = SettingsDb::onlyRow(db);
    QCOMPARE(row["NFCE_NUMERO"], QStringLiteral("000131"));
    QCOMPARE(row["NFCE_SERIE"], QStringLiteral("7"));
}

// The file sets the number too. Whatever the order, the till's number is not
// lost: the import overwrites the number it read (and its copy holds), and the
// till's write, made after, stands.
void TestSaveLock::importKeepsTheNumberTheTillCommitsMeanwhile()
{
    const QString db = SettingsDb::create("save_lock_import", "update PARAMETROS set NFCE_NUMERO = '000123', "
                                                              "NFCE_SERIE = '1';");
    db::Connection connection(QStringLiteral("Conec"));
    DbFixture::useDatabase(connection, db);
    db::Query row(connection, QStringLiteral("qr_config"));
    const store::SettingsFile file =
        store::readSettingsFile(QByteArray("{\"formato\": \"") + store::kFileFormatName +
                                "/1\", \"colunas\": {\"NFCE_SERIE\": \"7\", \"NFCE_NUMERO\": \"000200\"}}");

    std::unique_ptr<Till> till;
    const store::ImportResult result =
        store::importSettings(row, store::FirebirdMode, file, tillSellsMeanwhile(db, till));
    QVERIFY(till);
    QCOMPARE(till->finish(), QString());
    QCOMPARE(result.changes.size(), std::size_t(2));

    const SettingsDb::Row stored = SettingsDb::onlyRow(db);
    QCOMPARE(stored["NFCE_NUMERO"], QStringLiteral("000131"));
    QCOMPARE(stored["NFCE_SERIE"], QStringLiteral("7"));
}

// A save that fails after taking the row leaves it free for the till at once.
void TestSaveLock::failedSaveReleasesTheRow()
{
    const QString db = SettingsDb::create("save_lock_failed");
    auto form = SettingsDb::openWindow(db);
    const store::ControlValueOf controls = [&](const store::Column& column) {
        return ui::controlValue(*form, column);
    };
    form->NFCeSerie->setText("7");
    QVERIFY_THROWS_EXCEPTION(
        std::exception,
        store::saveSettings(*form->qr_config, store::FirebirdMode, nullptr, controls,
                            [](const store::SettingsRow&) { throw std::runtime_error("cópia recusada"); }));
    Till till(db, QStringLiteral("000999"));
    QTRY_VERIFY_WITH_TIMEOUT(till.done(), 30000);
    QCOMPARE(till.finish(), QString());
    QCOMPARE(SettingsDb::onlyRow(db)["NFCE_NUMERO"], QStringLiteral("000999"));
    QVERIFY(SettingsDb::onlyRow(db)["NFCE_SERIE"] != QStringLiteral("7"));
}

// The database refuses the commit of "Salvar" (a commit trigger, here for a
// save that sets the series to 7). The transaction is rolled back before the
// error box shows: while it is open, the till's write that does not wait goes
// through, and the box says nothing was written. Once the database takes
// commits again, the next "Salvar" saves and keeps the till's number.
void TestSaveLock::refusedCommitFreesTheRowBeforeTheBox()
{
    const QString db = SettingsDb::create(
        "save_lock_refused", "update PARAMETROS set NFCE_NUMERO = '000123', NFCE_SERIE = '1';\n"
                             "commit;\n"
                             "create exception E_RECUSA 'confirmação recusada pelo gatilho do teste';\n"
                             "create table RECUSA (LIGADA integer);\n"
                             "insert into RECUSA values (1);\n"
                             "set term ^;\n"
                             "create trigger SERIE_7 for PARAMETROS after update as\n"
                             "declare x integer;\n"
                             "begin\n"
                             "  if (new.NFCE_SERIE = '7') then\n"
                             "    x = rdb$set_context('USER_TRANSACTION', 'SERIE_7', '1');\n"
                             "end^\n"
                             "create trigger RECUSA_SERIE_7 on transaction commit as\n"
                             "begin\n"
                             "  if (rdb$get_context('USER_TRANSACTION', 'SERIE_7') is not null\n"
                             "      and exists (select 1 from RECUSA where LIGADA = 1)) then\n"
                             "    exception E_RECUSA;\n"
                             "end^\n"
                             "set term ;^\n");
    auto form = SettingsDb::openWindow(db);
    form->NFCeSerie->setText("7");
    QString tillFailure = QStringLiteral("the box did not show");
    m_dialogs->onError = [&](const QString&) {
        try {
            FirebirdTestDb::run(db, "set transaction no wait;\n"
                                    "update PARAMETROS set NFCE_NUMERO = '000131';\n");
            tillFailure.clear();
        } catch (const std::exception& e) {
            tillFailure = QString::fromUtf8(e.what());
        }
    };
    form->BtnOk1->click();
    QCOMPARE(tillFailure, QString());
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().startsWith(
                 QStringLiteral("O banco de dados recusou a confirmação da gravação: nada foi gravado, e o "
                                "registro ficou livre para os outros programas.\n")),
             qPrintable(m_dialogs->errors().first()));
    QVERIFY(!m_app->terminated());
    QCOMPARE(SettingsDb::onlyRow(db)["NFCE_SERIE"], QStringLiteral("1"));

    m_dialogs->onError = nullptr;
    FirebirdTestDb::run(db, "update RECUSA set LIGADA = 0;");
    form->BtnOk1->click();
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY(m_app->terminated());
    const SettingsDb::Row row = SettingsDb::onlyRow(db);
    QCOMPARE(row["NFCE_SERIE"], QStringLiteral("7"));
    QCOMPARE(row["NFCE_NUMERO"], QStringLiteral("000131"));
}

QTEST_MAIN(TestSaveLock)
#include "tst_save_lock.moc"
