#include "store/SettingsSave.h"

#include "core/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "store/ConnectionChain.h"
#include "store/SettingsCatalogue.h"
#include "store/WriteJournal.h"

namespace store {

namespace {

std::size_t positionOf(const Column& column)
{
    return std::size_t(&column - catalogue().data());
}

// True when the stored value moved away from the snapshot while the control
// still gives what it gave right after loading: someone else wrote it.
bool changedOnlyByOthers(const LoadedSettings& loaded, const Column& column, const db::Value& stored,
                         const ControlValue& value)
{
    const int index = loaded.snapshot.indexOf(QString::fromLatin1(column.saveName));
    if (index < 0 || stored == loaded.snapshot.values()[std::size_t(index)])
        return false;
    const std::optional<ControlValue>& afterLoad = loaded.afterLoad[positionOf(column)];
    return afterLoad && *afterLoad == value;
}

} // namespace

QString settingsRowStatement(ConnectionMode mode)
{
    return mode == FirebirdMode ? QStringLiteral("Select first 1 * from parametros")
                                : QStringLiteral("Select top 1 * from parametros");
}

LoadedSettings LoadedSettings::capture(SettingsRow snapshot, const ControlValueOf& controlValue)
{
    LoadedSettings loaded;
    loaded.snapshot = std::move(snapshot);
    loaded.afterLoad.reserve(catalogue().size());
    for (const Column& column : catalogue()) {
        try {
            loaded.afterLoad.emplace_back(controlValue(column));
        } catch (const pdv::Error&) {
            loaded.afterLoad.emplace_back(std::nullopt);
        }
    }
    return loaded;
}

void saveSettings(db::Query& row, ConnectionMode mode, const LoadedSettings* loaded,
                  const ControlValueOf& controlValue, const BeforeWrite& beforeWrite)
{
    // The row is held from this read to the commit: what the till commits
    // meanwhile (the next invoice number) waits for the save and is not
    // written over by the value read before it.
    db::TransactionScope transaction(row.connection());
    row.close();
    row.clearSql();
    row.addSqlLine(settingsRowStatement(mode));
    row.openLocked();
    const bool updating = !row.isEmpty();
    row.edit();
    int written = 0;
    QStringList changed; // by name, for the journal of writes
    for (const QString& name : saveOrder()) {
        const Column& column = store::column(name);
        db::Field field = row.field(QString::fromLatin1(column.saveName));
        try {
            const ControlValue value = controlValue(column);
            if (updating && loaded && changedOnlyByOthers(*loaded, column, field.value(), value))
                continue;
            const db::Value before = field.value();
            if (const int* number = std::get_if<int>(&value))
                field.setAsInteger(*number);
            else
                field.setAsString(std::get<QString>(value));
            if (!updating || !(field.value() == before))
                changed << QString::fromLatin1(column.saveName);
        } catch (const pdv::Error& e) {
            throw ColumnValueError(column, e.message());
        }
        ++written;
    }
    if (updating && written == 0) {
        row.close(); // another program already stored everything this save holds
        return;
    }
    if (beforeWrite && updating)
        beforeWrite(SettingsRow::fromQuery(row));
    row.post();
    journal::commit(transaction, changed, beforeWrite && updating);
}

} // namespace store
