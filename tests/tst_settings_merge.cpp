// Saving the settings row as data, with no window and no server: which columns
// a save writes when another program wrote the row after it was loaded.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/ConnectionChain.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsSave.h"
#include "support/MemoryDriver.h"

#include <QtTest>
#include <map>

using store::ControlValue;

namespace {

// Decides which encodings are stored as text; settingsTable uses it for the column kind and
// Controls::of for the default control value, so the two agree on what an untouched column holds.
bool isTextEncoding(store::Encoding encoding)
{
    switch (encoding) {
    case store::Encoding::Text:
    case store::Encoding::TextLookup:
    case store::Encoding::MemoText:
    case store::Encoding::FlagString:
    case store::Encoding::PriceLimit:
        return true;
    default:
        return false;
    }
}

// A PARAMETROS with the 91 columns, integers for the encodings written as
// numbers, and one row of zeros and empty texts.
MemoryTable settingsTable()
{
    MemoryTable table;
    // Builds one ColumnInfo per catalogue entry, in catalogue order, so a column's position in
    // table.columns matches its place in the catalogue.
    for (const store::Column& column : store::catalogue()) {
        db::ColumnInfo info;
        info.name = QString::fromLatin1(column.saveName);
        info.relation = table.name;
        info.origin = info.name;
        info.kind = isTextEncoding(column.encoding) ? db::ColumnKind::Text : db::ColumnKind::Integer;
        // Text columns get length 200 and integer columns length 4.
        info.length = info.kind == db::ColumnKind::Text ? 200 : 4;
        table.columns.push_back(info);
    }
    // The single row follows table.columns in order: an empty QString for each text column and 0
    // for each integer one; tests then overwrite single cells through table.at.
    std::vector<db::Value> row;
    for (const db::ColumnInfo& info : table.columns)
        row.push_back(info.kind == db::ColumnKind::Text ? db::Value(QString()) : db::Value(qint64(0)));
    table.rows.push_back(row);
    return table;
}

// The window's controls, as values: what each column's control gives.
struct Controls
{
    std::map<QString, ControlValue> values;

    // A column the test never set gives an empty text or 0, chosen by the same isTextEncoding test
    // as the table's column kind.
    ControlValue of(const store::Column& column) const
    {
        const auto found = values.find(QString::fromLatin1(column.saveName));
        if (found != values.end())
            return found->second;
        return isTextEncoding(column.encoding) ? ControlValue(QString()) : ControlValue(0);
    }
    store::ControlValueOf function() const
    {
        // The lambda keeps this, not a copy of the map, so it reads values as they are at each
        // call: a control changed after load is seen by the next save.
        return [this](const store::Column& column) { return of(column); };
    }
};

// Members start in declaration order: table must exist before connection, which is built over
// memoryDrivers(table), and both queries need connection.
struct Session
{
    MemoryTable table = settingsTable();
    db::Connection connection{QStringLiteral("Conec"), memoryDrivers(table)};
    db::Query settings{connection, QStringLiteral("QBuscaPara")};
    db::Query config{connection, QStringLiteral("qr_config")};
    Controls controls;

    store::LoadedSettings load()
    {
        settings.setSql(QStringLiteral("SELECT * FROM PARAMETROS"));
        // Closing before opening makes a second load run the select again instead of reusing an
        // already open result.
        settings.close();
        settings.open();
        // The snapshot records both the stored row and every control's value at this moment; save
        // later compares against both.
        return store::LoadedSettings::capture(store::SettingsRow::fromQuery(settings), controls.function());
    }
    void save(const store::LoadedSettings* loaded, const store::BeforeWrite& beforeWrite = {})
    {
        // A null loaded pointer is passed on as is; withoutLoadedSettingsEveryColumnIsWritten
        // relies on it.
        store::saveSettings(config, store::FirebirdMode, loaded, controls.function(), beforeWrite);
    }
};

using MaybeValue = std::optional<db::Value>; // none: the column keeps its value

} // namespace

class TestSettingsMerge : public QObject
{
    Q_OBJECT
private slots:
    void columnAfterAnotherWrite_data();
    void columnAfterAnotherWrite();
    void withoutLoadedSettingsEveryColumnIsWritten();
    void aRowInsertedByAnotherProgramKeepsItsValues();
    void emptyTableGetsANewRowAndNoCopy();
    void everythingAlreadyStoredSendsNoWrite();
    void theCopySeesTheStoredRowAndAFailedCopyWritesNothing();
};

// One column, four moments: loaded, then written by another program, the
// technician's control right after loading and at saving.
void TestSettingsMerge::columnAfterAnotherWrite_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<db::Value>("loaded");
    QTest::addColumn<db::Value>("storedBySave");
    QTest::addColumn<ControlValue>("controlAfterLoad");
    QTest::addColumn<ControlValue>("controlAtSave");
    QTest::addColumn<db::Value>("expected");
    QTest::addColumn<bool>("sent"); // whether the save's write carries the column

    const auto text = [](const char* s) { return db::Value(QString::fromUtf8(s)); };
    const auto number = [](qint64 n) { return db::Value(n); };
    const db::Value null;

    // Trace: loaded 000123, the till stores 000131, the control stays 000123 from load to save;
    // the technician changed nothing, so the stored 000131 stays and the column is not sent.
    QTest::newRow("invoice number advanced by the till, left alone")
        << "NFCE_NUMERO" << text("000123") << text("000131") << ControlValue(QStringLiteral("000123"))
        << ControlValue(QStringLiteral("000123")) << text("000131") << false;
    QTest::newRow("invoice number changed by the technician only")
        << "NFCE_NUMERO" << text("000123") << text("000123") << ControlValue(QStringLiteral("000123"))
        << ControlValue(QStringLiteral("000200")) << text("000200") << true;
    QTest::newRow("invoice number changed by both: the technician wins")
        << "NFCE_NUMERO" << text("000123") << text("000131") << ControlValue(QStringLiteral("000123"))
        << ControlValue(QStringLiteral("000200")) << text("000200") << true;
    // WEB loaded as 7 and still 7 at save, so nobody else wrote it; the control's 1 is written and
    // sent. Against the next row, where the stored 0 differs from the loaded 7 and is kept.
    QTest::newRow("nobody wrote: an out-of-range switch is normalised")
        << "WEB" << number(7) << number(7) << ControlValue(1) << ControlValue(1) << number(1) << true;
    QTest::newRow("switch written by another program, left alone")
        << "WEB" << number(7) << number(0) << ControlValue(1) << ControlValue(1) << number(0) << false;
    // NULL and empty text are told apart here: the stored value differs from the loaded one, so
    // the other write is kept even though the control gives empty text.
    QTest::newRow("NULL written over an empty text counts as another write")
        << "HOST_POSTO" << text("") << null << ControlValue(QString()) << ControlValue(QString()) << null
        << false;
    QTest::newRow("empty text written over a NULL counts as another write")
        << "HOST_POSTO" << null << text("") << ControlValue(QString()) << ControlValue(QString()) << text("")
        << false;
    QTest::newRow("a NULL left alone is written as the control's empty text")
        << "HOST_POSTO" << null << null << ControlValue(QString()) << ControlValue(QString()) << text("")
        << true;
}

void TestSettingsMerge::columnAfterAnotherWrite()
{
    QFETCH(QString, column);
    QFETCH(db::Value, loaded);
    QFETCH(db::Value, storedBySave);
    QFETCH(ControlValue, controlAfterLoad);
    QFETCH(ControlValue, controlAtSave);
    QFETCH(db::Value, expected);
    QFETCH(bool, sent);

    Session s;
    // Order matters: set the loaded value, take the snapshot, and only then change the stored
    // value and the control, as another program and the technician would.
    s.table.at(column) = loaded;
    s.controls.values[column] = controlAfterLoad;
    const store::LoadedSettings snapshot = s.load();

    s.table.at(column) = storedBySave;
    s.controls.values[column] = controlAtSave;
    s.save(&snapshot);

    QCOMPARE(s.table.at(column), expected);
    // Exactly one write is expected, even in the rows where the column itself is not carried.
    QCOMPARE(s.table.posts.size(), std::size_t(1));
    // An empty text and the empty text the control gives are the same value:
    // only the write itself shows whether another program's was kept.
    const db::RowWrite& write = s.table.posts.front();
    bool carried = false;
    // Each change's index points into write.columns; the column counts as carried if any change
    // names it.
    for (const auto& [index, value] : write.changes)
        carried = carried || write.columns.at(std::size_t(index)).name == column;
    QCOMPARE(carried, sent);
}

void TestSettingsMerge::withoutLoadedSettingsEveryColumnIsWritten()
{
    Session s;
    s.table.at("NFCE_NUMERO") = db::Value(QStringLiteral("000131"));
    s.controls.values["NFCE_NUMERO"] = QStringLiteral("000123");
    // With no snapshot nothing can be recognised as another program's write: the control's 000123
    // overwrites the stored 000131 and every catalogue column is in the write.
    s.save(nullptr);
    QCOMPARE(s.table.at("NFCE_NUMERO"), db::Value(QStringLiteral("000123")));
    QCOMPARE(s.table.posts.front().changes.size(), store::catalogue().size());
}

void TestSettingsMerge::aRowInsertedByAnotherProgramKeepsItsValues()
{
    Session s;
    s.table.rows.clear();
    s.controls.values["COD_CAIXA"] = 1;              // the spin edit's minimum, as loaded from NULL
    // The table has no rows, so the snapshot sees no stored row; COD_CAIXA's control already
    // differs from that.
    const store::LoadedSettings snapshot = s.load(); // every column NULL

    // Another program inserts the row between load and save; the save must update that row rather
    // than add a second one, and its values stay.
    s.table.rows.push_back(settingsTable().rows.front());
    s.table.at("NFCE_NUMERO") = db::Value(QStringLiteral("000050"));
    s.table.at("COD_CAIXA") = db::Value(qint64(3));
    s.save(&snapshot);

    QCOMPARE(s.table.rows.size(), std::size_t(1));
    QCOMPARE(s.table.at("NFCE_NUMERO"), db::Value(QStringLiteral("000050")));
    QCOMPARE(s.table.at("COD_CAIXA"), db::Value(qint64(3)));
}

void TestSettingsMerge::emptyTableGetsANewRowAndNoCopy()
{
    Session s;
    s.table.rows.clear();
    const store::LoadedSettings snapshot = s.load();
    s.controls.values["NFCE_NUMERO"] = QStringLiteral("000001");
    int copies = 0;
    // The callback counts calls; with no stored row there is nothing to copy, so it must never run
    // while the save inserts a row with every column.
    s.save(&snapshot, [&](const store::SettingsRow&) { ++copies; });

    QCOMPARE(copies, 0);
    QCOMPARE(s.table.rows.size(), std::size_t(1));
    QVERIFY(s.table.posts.front().insert);
    QCOMPARE(s.table.posts.front().changes.size(), store::catalogue().size());
    QCOMPARE(s.table.at("NFCE_NUMERO"), db::Value(QStringLiteral("000001")));
}

// Another program already stored everything, and the technician changed
// nothing: there is nothing left to write.
void TestSettingsMerge::everythingAlreadyStoredSendsNoWrite()
{
    Session s;
    const store::LoadedSettings snapshot = s.load();
    // Every stored value now differs from the snapshot (texts become x, integers 9) while no
    // control changed, so each column counts as written by others and no write is sent.
    for (db::Value& value : s.table.rows.front())
        value =
            std::holds_alternative<QString>(value) ? db::Value(QStringLiteral("x")) : db::Value(qint64(9));
    const std::vector<db::Value> byOthers = s.table.rows.front();
    s.save(&snapshot);
    QVERIFY(s.table.posts.empty());
    QVERIFY(s.table.rows.front() == byOthers);
}

void TestSettingsMerge::theCopySeesTheStoredRowAndAFailedCopyWritesNothing()
{
    Session s;
    s.table.at("NFCE_NUMERO") = db::Value(QStringLiteral("000123"));
    s.controls.values["NFCE_NUMERO"] = QStringLiteral("000123");
    const store::LoadedSettings snapshot = s.load();
    s.controls.values["NFCE_NUMERO"] = QStringLiteral("000999");

    QString copied;
    // The save's one select both reads the stored row and feeds the copy, checked by the count of
    // exactly one more select below.
    const int selectsBefore = s.table.selects;
    // The copy callback records what it was given and then throws; the save must pass the error on
    // and post nothing.
    QVERIFY_THROWS_EXCEPTION(pdv::Error, s.save(&snapshot, [&](const store::SettingsRow& stored) {
        copied = stored.field(QStringLiteral("NFCE_NUMERO")).asString();
        throw pdv::Error(QStringLiteral("disco cheio"));
    }));
    QCOMPARE(copied, QStringLiteral("000123"));
    QVERIFY(s.table.posts.empty());
    QCOMPARE(s.table.selects, selectsBefore + 1); // the copy needs no statement of its own

    // The same snapshot still matches the stored 000123 and the control now gives 000999, so this
    // save, with a copy that succeeds, writes it.
    s.save(&snapshot, [](const store::SettingsRow&) {});
    QCOMPARE(s.table.at("NFCE_NUMERO"), db::Value(QStringLiteral("000999")));
}

// Runs the tests without a window; the moc include supplies the meta-object code for the Q_OBJECT
// class defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsMerge)
#include "tst_settings_merge.moc"
