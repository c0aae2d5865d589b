#include "store/SettingsImport.h"

#include "core/Error.h"
#include "platform/db/Decimals.h"
#include "platform/db/FirebirdCharsets.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "store/ControlValues.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsRow.h"
#include "store/WriteJournal.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace store {

namespace {

[[noreturn]] void refuse(const QString& column, const QString& why)
{
    throw pdv::Error(QStringLiteral("Coluna %1: %2").arg(column, why));
}

// The file's value as the technician wrote it, for a message. A secret's text is
// never repeated.
QString described(const JsonValue& value, bool secret)
{
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Bool:
        return value.flag ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Number:
        return secret ? QStringLiteral("um número") : value.text;
    case JsonValue::Kind::String: {
        if (secret)
            return QStringLiteral("um texto");
        const QString& text = value.text;
        return QStringLiteral("o texto \"%1\"")
            .arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
    }
    case JsonValue::Kind::Array:
        return QStringLiteral("uma lista");
    case JsonValue::Kind::Object:
        return QStringLiteral("um objeto");
    }
    return QStringLiteral("um valor sem tipo");
}

// A number written as whole digits: its text, for the column to check. A
// fraction or an exponent ("5.0", "1e0", "0.99999999999999999") is not one,
// whatever a double would make of it.
bool isWholeNumber(const JsonValue& value)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    return value.isNumber() && digits.match(value.text).hasMatch();
}

// Integer columns carry their storage width in bytes; 0 when the client does not say.
std::pair<qint64, qint64> rangeOf(int bytes)
{
    switch (bytes) {
    case 1:
        return {-128, 127};
    case 2:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case 4:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

db::Value integerValue(const QString& name, const db::ColumnInfo& column, const JsonValue& value, bool secret)
{
    if (!isWholeNumber(value))
        refuse(name,
               QStringLiteral("espera um número inteiro; o arquivo traz %1.").arg(described(value, secret)));
    bool fits = false;
    const qint64 number = value.text.toLongLong(&fits);
    const auto [low, high] = rangeOf(column.length);
    if (!fits)
        refuse(name, QStringLiteral("o número %1 não cabe na coluna (de %2 a %3).")
                         .arg(secret ? QStringLiteral("do arquivo") : value.text)
                         .arg(low)
                         .arg(high));
    if (number < low || number > high)
        refuse(name,
               QStringLiteral("o número %1 não cabe na coluna (de %2 a %3).").arg(number).arg(low).arg(high));
    return number;
}

// A NUMERIC or DECIMAL column takes the digits as written, as a JSON number or
// as a text: "12.50" and 12.50 are the same digits. An exponent is refused.
db::Value decimalValue(const QString& name, const db::ColumnInfo& column, const JsonValue& value, bool secret)
{
    static const QRegularExpression decimalText(QStringLiteral("^-?[0-9]+(\\.([0-9]+))?$"));
    if (!(value.isNumber() || value.isString()) || !decimalText.match(value.text).hasMatch())
        refuse(name, QStringLiteral("espera um número decimal, como \"12.50\"; o arquivo traz %1.")
                         .arg(described(value, secret)));
    const QString& text = value.text;
    const QString decimals = decimalText.match(text).captured(2);
    if (decimals.size() > column.scale)
        refuse(name, QStringLiteral("\"%1\" tem mais casas decimais do que as %2 da coluna.")
                         .arg(text)
                         .arg(column.scale));
    const std::optional<qint64> unscaled = db::decimal::unscaledAt(db::Decimal{text}, column.scale);
    const auto [low, high] = rangeOf(column.length);
    if (!unscaled || *unscaled < low || *unscaled > high)
        refuse(name, QStringLiteral("o número %1 não cabe na coluna.").arg(text));
    // Written as the column reads it back, so that comparing is exact.
    return db::decimal::fromScaled(*unscaled, column.scale);
}

// Characters as the database counts them: a character outside the basic plane
// is one, not two.
int characterCount(const QString& text)
{
    int count = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate())
            ++count;
    }
    return count;
}

db::Value textValue(const QString& name, const db::ColumnInfo& column, const JsonValue& value, bool secret)
{
    if (!value.isString())
        refuse(name, QStringLiteral("espera um texto; o arquivo traz %1.").arg(described(value, secret)));
    const QString& text = value.text;
    if (!column.charset.isEmpty()) {
        const unsigned charset = db::fb::charsets::idOf(column.charset);
        if (db::fb::charsets::supported(charset) && !db::fb::charsets::encode(text, charset)) {
            QString missing; // the first few characters the set lacks
            for (int i = 0; i < text.size() && missing.size() < 20; ++i) {
                const int width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const QString character = text.mid(i, width);
                if (!db::fb::charsets::encode(character, charset) && !missing.contains(character))
                    missing += character;
                i += width - 1;
            }
            refuse(name, QStringLiteral("o texto tem caracteres que o conjunto de caracteres %1 do banco não "
                                        "guarda (%2).")
                             .arg(column.charset, secret ? QStringLiteral("não mostrados") : missing));
        }
    }
    if (column.kind == db::ColumnKind::Text && column.length > 0) {
        const int length = characterCount(text);
        if (length > column.length)
            refuse(name, QStringLiteral("o texto tem %1 caracteres e a coluna guarda no máximo %2.")
                             .arg(length)
                             .arg(column.length));
    }
    return text;
}

db::Value valueFor(const QString& name, const db::ColumnInfo& column, const JsonValue& value)
{
    const bool secret = isSecretColumn(name);
    if (value.isNull()) {
        if (!column.nullable)
            refuse(name, QStringLiteral("a coluna não aceita null."));
        return db::Value();
    }
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return integerValue(name, column, value, secret);
    case db::ColumnKind::Numeric:
        return decimalValue(name, column, value, secret);
    case db::ColumnKind::Float: {
        // A floating column holds a double: the file's text is read as one.
        bool ok = false;
        const double number = value.isNumber() ? value.text.toDouble(&ok) : 0.0;
        if (!ok || !std::isfinite(number))
            refuse(name,
                   QStringLiteral("espera um número; o arquivo traz %1.").arg(described(value, secret)));
        return number;
    }
    case db::ColumnKind::Text:
    case db::ColumnKind::TextBlob:
        return textValue(name, column, value, secret);
    case db::ColumnKind::Boolean:
        if (value.kind != JsonValue::Kind::Bool)
            refuse(name,
                   QStringLiteral("espera true ou false; o arquivo traz %1.").arg(described(value, secret)));
        return value.flag;
    default:
        refuse(name, QStringLiteral("o arquivo de parâmetros não guarda o tipo desta coluna no banco."));
    }
}

SettingsRow readRowToWrite(db::Query& row, ConnectionMode mode, bool locked)
{
    row.close();
    row.setSql(settingsRowStatement(mode));
    if (locked)
        row.openLocked();
    else
        row.open();
    return SettingsRow::fromQuery(row);
}

} // namespace

Definition parseDefinition(const QString& assignment)
{
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals <= 0)
        throw pdv::Error(QStringLiteral("--definir %1: escreva COLUNA=VALOR, como --definir NFCE_SERIE=2.")
                             .arg(assignment));
    const QString name = assignment.left(equals).trimmed();
    for (const Column& known : catalogue()) {
        if (name.compare(QLatin1String(known.saveName), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(known.loadName), Qt::CaseInsensitive) == 0)
            return Definition{&known, name, assignment.mid(equals + 1)};
    }
    refuse(name,
           QStringLiteral("não é uma coluna dos parâmetros do terminal (pdvconfig colunas lista as 91)."));
}

namespace {

// A definition's text as the file would carry it for this column: a number
// for a numeric column, true or false for a boolean one, a text otherwise;
// "null" is a null where the column is not a text.
JsonValue definitionValue(const Definition& definition, const db::ColumnInfo& column)
{
    JsonValue value;
    value.text = definition.text;
    switch (column.kind) {
    case db::ColumnKind::Integer:
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float:
        value.kind =
            definition.text == QLatin1String("null") ? JsonValue::Kind::Null : JsonValue::Kind::Number;
        break;
    case db::ColumnKind::Boolean:
        if (definition.text == QLatin1String("true") || definition.text == QLatin1String("false")) {
            value.kind = JsonValue::Kind::Bool;
            value.flag = definition.text == QLatin1String("true");
        } else {
            value.kind =
                definition.text == QLatin1String("null") ? JsonValue::Kind::Null : JsonValue::Kind::String;
        }
        break;
    default:
        value.kind = JsonValue::Kind::String;
    }
    return value;
}

std::optional<qint64> numberOf(const db::Value& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    if (const auto* text = std::get_if<QString>(&value)) {
        static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]{1,18}\\s*$"));
        if (digits.match(*text).hasMatch())
            return text->trimmed().toLongLong();
    }
    return std::nullopt;
}

// Whether writing `after` over `before` takes the NFC-e numbering back. A
// value that is no number over a stored number counts as going back: the till
// would have to guess where to go on from.
bool lowersNumbering(const db::Value& before, const db::Value& after)
{
    const std::optional<qint64> stored = numberOf(before);
    if (!stored)
        return false;
    const std::optional<qint64> written = numberOf(after);
    return !written || *written < *stored;
}

QString shownValue(const db::Value& value)
{
    return QString::fromUtf8(jsonLiteral(value));
}

// One entry to write: a file's column, or a definition over it.
struct Entry
{
    const Column* column;
    QString name;
    JsonValue value;
    const Definition* definition = nullptr;
};

} // namespace

ImportPlan planImport(const SettingsRow& stored, const SettingsFile& file, const ImportOptions& options)
{
    // The definitions take the place of the file's values, in the catalogue's order.
    std::vector<Entry> entries(catalogue().size(), Entry{nullptr, {}, {}});
    for (const FileColumn& entry : file.columns)
        entries[std::size_t(entry.column - catalogue().data())] =
            Entry{entry.column, entry.name, entry.value};
    for (const Definition& definition : options.definitions)
        entries[std::size_t(definition.column - catalogue().data())] =
            Entry{definition.column, definition.name, {}, &definition};

    // This till's own file (a copy its saves and imports keep) carries values
    // this row held: they go back as they were, whatever the window makes of
    // them. Without a target, the file is taken as the row's own.
    const bool ownFile = !options.target || (file.origin && sameTill(*file.origin, *options.target));
    const bool fromAnotherTill = !ownFile;
    QStringList keptOwn;
    ImportPlan plan;
    for (const Entry& entry : entries) {
        if (!entry.column)
            continue;
        const int index = stored.indexOf(QString::fromLatin1(entry.column->saveName));
        if (index < 0)
            refuse(entry.name, QStringLiteral("a tabela PARAMETROS do banco não tem esta coluna."));
        const db::ColumnInfo& column = stored.columns()[std::size_t(index)];
        db::Value value = valueFor(
            column.name, column, entry.definition ? definitionValue(*entry.definition, column) : entry.value);
        const db::Value& before = stored.values()[std::size_t(index)];
        if (value == before) {
            plan.values.emplace_back(index, std::move(value));
            continue;
        }
        // A value the window would show as another, and write back changed.
        if ((entry.definition || !ownFile) && !controlShows(*entry.column, value))
            refuse(column.name,
                   QStringLiteral("%1 não é um valor que a janela mostre; os valores aceitos são %2.")
                       .arg(shownValue(value), allowedValues(*entry.column)));
        if (!entry.definition && fromAnotherTill && entry.column->perTill) {
            keptOwn << column.name;
            continue;
        }
        // A number already used, issued again, is refused by SEFAZ (rejection
        // 539, duplicate with a different access key); the till goes on from
        // its stored number.
        if (!entry.definition && QLatin1String(entry.column->saveName) == QLatin1String("NFCE_NUMERO") &&
            stored.hasRow() && lowersNumbering(before, value)) {
            plan.notes << QStringLiteral(
                              "NFCE_NUMERO: fica %1; o arquivo traz %2, e a numeração do caixa nunca "
                              "volta (para voltar de propósito: --definir NFCE_NUMERO=N).")
                              .arg(shownValue(before), shownValue(value));
            continue;
        }
        plan.changes.push_back(ColumnChange{column.name, before, value});
        plan.values.emplace_back(index, std::move(value));
    }
    if (!keptOwn.isEmpty()) {
        const QString source =
            file.origin ? QStringLiteral("vem de outro caixa") : QStringLiteral("não diz de que caixa vem");
        plan.notes.prepend(QStringLiteral("Mantidas as colunas deste caixa (o arquivo %1): %2.")
                               .arg(source, keptOwn.join(QStringLiteral(", "))));
    }
    return plan;
}

ImportPlan compareSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file,
                           const ImportOptions& options)
{
    const SettingsRow stored = readRowToWrite(row, mode, false);
    ImportPlan plan = planImport(stored, file, options);
    row.close();
    return plan;
}

ImportResult importSettings(db::Query& row, ConnectionMode mode, const SettingsFile& file,
                            const BeforeWrite& beforeWrite, const ImportOptions& options)
{
    // The row is held from this read to the commit: a column the till writes
    // meanwhile waits for the import instead of being written over by it.
    db::TransactionScope transaction(row.connection());
    const SettingsRow stored = readRowToWrite(row, mode, true);
    ImportPlan plan = planImport(stored, file, options);
    ImportResult result;
    result.inserted = !stored.hasRow();
    result.changes = std::move(plan.changes);
    result.notes = std::move(plan.notes);
    if (stored.hasRow() && result.changes.empty()) {
        row.close();
        return result;
    }
    row.edit();
    for (auto& [index, value] : plan.values) {
        // A new row gets every column of the file, nulls included, over the defaults.
        if (stored.hasRow() && value == stored.values()[std::size_t(index)])
            continue;
        row.field(stored.columns()[std::size_t(index)].name).setValue(std::move(value));
    }
    if (beforeWrite && stored.hasRow())
        beforeWrite(stored);
    row.post();
    QStringList changed;
    if (stored.hasRow()) {
        for (const ColumnChange& change : result.changes)
            changed << change.name;
    } else {
        for (const auto& [index, value] : plan.values)
            changed << stored.columns()[std::size_t(index)].name;
    }
    journal::commit(transaction, changed, beforeWrite && stored.hasRow());
    row.close();
    return result;
}

} // namespace store
