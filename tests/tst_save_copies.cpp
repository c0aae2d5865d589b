// "&Salvar" keeps the row as it stands before writing it: the copy is a
// settings file in $XDG_DATA_HOME/pdvconfig/copias, and importing it undoes
// the save byte for byte. A copy folder that cannot take the copy stops the
// save with nothing written; an empty table needs no copy.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/BackupCopies.h"
#include "store/ConnectionChain.h"
#include "store/SettingsImport.h"
#include "support/DiskFaults.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/SettingsDb.h"
#include "support/SettingsRows.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray columnsText(const QByteArray& file)
{
    return file.mid(file.indexOf("\"colunas\""));
}

// Imports a settings file into the database at `path`, as "importar" does.
store::ImportResult importFile(const QString& path, const QString& file,
                               const store::ImportOptions& options = {})
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the copy");
    db::Connection connection(QStringLiteral("Conec"));
    for (const auto& [name, value] : FirebirdTestDb::profile(path))
        connection.setParam(name, value);
    db::Query row(connection, QStringLiteral("qr_config"));
    return store::importSettings(row, store::FirebirdMode, store::readSettingsFile(input.readAll()), {},
                                 options);
}

} // namespace

class TestSaveCopies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyBeforeSaveAndImportUndoesIt();
    void copyFolderThatCannotTakeTheCopyStopsTheSave_data();
    void copyFolderThatCannotTakeTheCopyStopsTheSave();
    void emptyTableNeedsNoCopy();

private:
    QStringList copies() const { return QDir(m_copies).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    std::unique_ptr<QTemporaryDir> m_data;
    QString m_copies;
    QByteArray m_savedXdg;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
};

void TestSaveCopies::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    m_savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    m_copies = m_data->path() + QStringLiteral("/pdvconfig/copias");
    QCOMPARE(store::copiesFolder(), m_copies);
    m_dialogs = std::make_unique<FakeDialogs>();
    m_app = std::make_unique<pdv::Application>(*m_dialogs);
}

void TestSaveCopies::cleanup()
{
    m_app.reset();
    m_dialogs.reset();
    if (m_savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_savedXdg);
}

void TestSaveCopies::copyBeforeSaveAndImportUndoesIt()
{
    // Values the window's save normalises (a switch out of range) change too.
    const QString database = SettingsDb::create("copies_save", "update parametros set WEB = 7;");
    const store::SettingsRow before = SettingsRows::read(database);
    const QMap<QString, QByteArray> bytesBefore = SettingsRows::textBytes(database);
    auto form = SettingsDb::openWindow(database);
    QCOMPARE(m_dialogs->errors(), QStringList());
    form->NFCeNumero->setText(QStringLiteral("000999"));
    form->mmoTextoRodape->setPlainText(QStringLiteral("Outro rodapé"));
    form->BtnOk1->click();
    QCOMPARE(m_dialogs->errors(), QStringList());
    QVERIFY(m_app->terminated());
    const store::SettingsRow saved = SettingsRows::read(database);
    QVERIFY(!SettingsRows::differences(before, saved).isEmpty());

    // One copy, of the row as it was, readable by its owner alone.
    QCOMPARE(copies().size(), 1);
    const QString copy = m_copies + u'/' + copies().first();
    QCOMPARE(modeOf(copy), 0600);
    QCOMPARE(modeOf(m_copies), 0700);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    QCOMPARE(columnsText(kept),
             columnsText(store::writeSettingsFile(before, {}, QDateTime::currentDateTime())));
    // Where the row was read: mode, server, the database's path and the
    // machine, which tells this till's copy from another till's file.
    QVERIFY2(kept.contains("\"origem\": {\"modo\": \"Firebird\", \"servidor\": \"localhost\", \"banco\": " +
                           store::jsonLiteral(db::Value(database)) + ", \"maquina\": " +
                           store::jsonLiteral(db::Value(QSysInfo::machineHostName())) + "}"),
             kept.left(300).constData());

    // Importing the copy undoes the save, but for the NFC-e numbering, which a
    // file never takes back (a number issued twice is refused by SEFAZ);
    // --definir takes it back on purpose, and then the undo is to the byte.
    const store::ImportResult undone = importFile(database, copy);
    QVERIFY(!undone.changes.empty());
    QCOMPARE(undone.notes.size(), 1);
    QVERIFY2(undone.notes.first().startsWith("NFCE_NUMERO: fica \"000999\""),
             qPrintable(undone.notes.first()));
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)),
             QStringLiteral("NFCE_NUMERO: \"000123\" | \"000999\""));
    store::ImportOptions onPurpose;
    onPurpose.definitions.push_back(store::parseDefinition(QStringLiteral("NFCE_NUMERO=000123")));
    importFile(database, copy, onPurpose);
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)), QString());
    QCOMPARE(SettingsRows::textBytes(database), bytesBefore);
}

void TestSaveCopies::copyFolderThatCannotTakeTheCopyStopsTheSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only copy folder") << "read-only";
    QTest::newRow("the disk fills while the copy is written") << "full";
}

void TestSaveCopies::copyFolderThatCannotTakeTheCopyStopsTheSave()
{
    QFETCH(QString, how);
    const QString database = SettingsDb::create("copies_refused");
    const store::SettingsRow before = SettingsRows::read(database);
    auto form = SettingsDb::openWindow(database);
    form->NFCeNumero->setText(QStringLiteral("000999"));
    QVERIFY(QDir().mkpath(m_copies));
    if (how == "read-only") {
        QVERIFY(::chmod(QFile::encodeName(m_copies).constData(), 0500) == 0);
        const WithoutPermissionOverride asAnybody;
        form->BtnOk1->click();
    } else {
        const FileSizeLimit full(64);
        form->BtnOk1->click();
    }
    ::chmod(QFile::encodeName(m_copies).constData(), 0700);
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().startsWith(
                 QStringLiteral("A cópia de segurança das configurações não pôde ser gravada na pasta %1, e "
                                "nada foi salvo no banco.")
                     .arg(m_copies)),
             qPrintable(m_dialogs->errors().first()));
    QVERIFY(!m_app->terminated());
    QCOMPARE(SettingsRows::differences(before, SettingsRows::read(database)), QString());
    QCOMPARE(copies(), QStringList());

    // Once the folder takes it, the same window saves.
    m_dialogs->boxes.clear();
    form->BtnOk1->click();
    QCOMPARE(m_dialogs->errors(), QStringList());
    QVERIFY(m_app->terminated());
    QCOMPARE(copies().size(), 1);
    QCOMPARE(SettingsRows::read(database).field("NFCE_NUMERO").value(), db::Value(QStringLiteral("000999")));
}

void TestSaveCopies::emptyTableNeedsNoCopy()
{
    const QString database = SettingsDb::create("copies_empty", QString(), false);
    auto form = SettingsDb::openWindow(database);
    // The empty issuer code cannot be looked up; every setting loads all the same.
    QCOMPARE(m_dialogs->errors().size(), 1);
    m_dialogs->boxes.clear();
    // What saving needs that an empty row does not give.
    form->EdtBalVel->setText("9600");
    form->edtnumcopias->setText("1");
    form->rgModuloTipo->setItemIndex(0);
    form->BtnOk1->click();
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(m_app->terminated());
    QCOMPARE(SettingsRows::rowCount(database), 1);
    QVERIFY(!QFileInfo::exists(m_copies));
}

QTEST_MAIN(TestSaveCopies)
#include "tst_save_copies.moc"
