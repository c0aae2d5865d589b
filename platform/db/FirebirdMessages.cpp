/*
 * Moves values between Firebird's message buffers and the program's Value type. describeColumns
 * turns a statement's output metadata into ColumnInfo. readRow then reads each fetched column at
 * the offsets that metadata gives, pulling BLOBs through the Context's attachment and transaction.
 * InputMessage goes the other way: every Bound first becomes a Slot, which already writes BLOB
 * contents to the server. A metadata builder then describes the slots, and the values are copied
 * into a zeroed buffer at the offsets the built metadata assigns. Text that cannot be decoded or
 * encoded raises pdv::Error naming its column or parameter.
 */
#include "platform/db/FirebirdMessages.h"

#include "core/Error.h"
#include "platform/db/Decimals.h"
#include "platform/db/FirebirdCharsets.h"
#include "platform/db/ValueConvert.h"

#include <cstring>

namespace db::fb {

namespace {

using Firebird::IMessageMetadata;
using Firebird::ThrowStatusWrapper;

// Firebird's day 0 is 17 November 1858 (the modified Julian day).
constexpr qint64 kJulianDayOfDateZero = 2400001;
// Times count units of 100 microseconds.
constexpr int kTimeUnitsPerMs = 10;
// The longest VARCHAR a message can carry.
constexpr qsizetype kMaxVarying = 32765;
// The most a BLOB segment can hold.
constexpr qsizetype kMaxSegment = 32767;

// Goes through memcpy so a value can be read from any offset in the message buffer, whatever its
// alignment; store does the same for writes.
template <class T> T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T> void store(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// Adds the Julian day of Firebird's day 0, so an ISC_DATE of 0 becomes Julian day 2400001 and 1
// becomes the day after.
QDate dateOf(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kJulianDayOfDateZero);
}

// Divides by 10 units per millisecond and drops the last digit: 10005 units give 1000 ms, which is
// 00:00:01.000.
QTime timeOf(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(int(time / kTimeUnitsPerMs));
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8).trimmed();
}

[[noreturn]] void cannotConvert(const ColumnInfo& column)
{
    throw pdv::Error(
        QStringLiteral("A coluna '%1' tem texto no conjunto de caracteres %2, que não pôde ser convertido")
            .arg(column.name, column.charset));
}

QString decodeText(const QByteArray& bytes, const ColumnInfo& column)
{
    const std::optional<QString> decoded = charsets::decode(bytes, charsets::idOf(column.charset));
    if (!decoded)
        cannotConvert(column);
    return *decoded;
}

// Opens the BLOB by its id and appends its segments into one array, reading at most kMaxSegment
// bytes per call. If a call throws through the status wrapper, the Blob owner's destructor cancels
// the handle.
QByteArray readBlob(const Context& context, ISC_QUAD id)
{
    Blob blob(context.master,
              context.attachment->openBlob(context.status, context.transaction, &id, 0, nullptr));
    QByteArray data;
    std::vector<char> segment(kMaxSegment);
    for (;;) {
        unsigned length = 0;
        const int result =
            blob->getSegment(context.status, unsigned(segment.size()), segment.data(), &length);
        // RESULT_OK marks a whole segment, and RESULT_SEGMENT marks a piece of one that filled the
        // buffer; both are appended. Any other result, such as the end of the data, stops the
        // loop.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
        data.append(segment.data(), length);
    }
    blob.close(context.status);
    return data;
}

// Writes in pieces of at most kMaxSegment bytes, so 70000 bytes go as 32767, 32767 and 4466. An
// empty array writes no segment and still yields an id.
ISC_QUAD writeBlob(const Context& context, const QByteArray& data)
{
    ISC_QUAD id{};
    Blob blob(context.master,
              context.attachment->createBlob(context.status, context.transaction, &id, 0, nullptr));
    for (qsizetype at = 0; at < data.size(); at += kMaxSegment) {
        const qsizetype length = std::min(kMaxSegment, data.size() - at);
        blob->putSegment(context.status, unsigned(length), data.constData() + at);
    }
    blob.close(context.status);
    return id;
}

// Reads one non-null column from its place in the row. The type must already have its nullable bit
// cleared, and length is the column's byte length from the metadata.
Value readValue(const Context& context, unsigned type, const ColumnInfo& column, const unsigned char* at,
                unsigned length)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 number = type == SQL_SHORT  ? load<qint16>(at)
                              : type == SQL_LONG ? load<qint32>(at)
                                                 : load<qint64>(at);
        // A raw 12345 in a column of scale 2 stands for 123.45; the integer and the scale go to
        // decimal::fromScaled.
        if (column.kind == ColumnKind::Numeric)
            return decimal::fromScaled(number, column.scale);
        return number;
    }
    case SQL_FLOAT:
        return double(load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(at);
    case SQL_TEXT:
    case SQL_VARYING: {
        const bool varying = type == SQL_VARYING;
        // A VARYING holds a 2-byte length followed by the bytes, so only that many bytes are read;
        // a CHAR uses its full declared length.
        const QByteArray bytes = varying
                                     ? QByteArray(reinterpret_cast<const char*>(at) + 2, load<quint16>(at))
                                     : QByteArray(reinterpret_cast<const char*>(at), qsizetype(length));
        if (column.kind == ColumnKind::Binary)
            return bytes;
        const QString value = decodeText(bytes, column);
        // A CHAR comes padded with blanks to its byte length.
        return varying ? value : convert::withoutPadding(value);
    }
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(context, load<ISC_QUAD>(at));
        if (column.kind == ColumnKind::TextBlob)
            return decodeText(bytes, column);
        return bytes;
    }
    case SQL_BOOLEAN:
        // BOOLEAN is one byte, and any nonzero value reads as true.
        return load<unsigned char>(at) != 0;
    case SQL_TYPE_DATE:
        return dateOf(load<ISC_DATE>(at));
    case SQL_TYPE_TIME:
        return timeOf(load<ISC_TIME>(at));
    case SQL_TIMESTAMP: {
        const auto stamp = load<ISC_TIMESTAMP>(at);
        // Date and time are joined as a UTC value, with no time-zone conversion.
        return QDateTime(dateOf(stamp.timestamp_date), timeOf(stamp.timestamp_time), Qt::UTC);
    }
    default:
        return QByteArray(reinterpret_cast<const char*>(at), qsizetype(length));
    }
}

// How one value travels in the input message.
struct Slot
{
    // These defaults are what slotFor returns for a null: a one-byte VARYING in charsets::kNone.
    unsigned type = SQL_VARYING;
    int subType = 0;
    int scale = 0;
    unsigned charset = charsets::kNone;
    unsigned length = 1;
    bool null = false;
    QByteArray bytes; // text, or the raw bytes of a fixed-size value
};

template <class T> QByteArray rawBytes(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray encodeText(const QString& value, unsigned charset, const Bound& bound)
{
    const std::optional<QByteArray> bytes = charsets::encode(value, charset);
    if (!bytes)
        throw pdv::Error(QStringLiteral("%1 não aceita o texto informado: há caracteres que não existem no "
                                        "conjunto de caracteres %2 do banco")
                             .arg(bound.subject, charsets::name(charset)));
    return *bytes;
}

// Writes the whole BLOB at once and keeps its 8-byte id as the slot's bytes; subType 1 marks text
// and 0 marks binary.
Slot blobSlot(const Context& context, const QByteArray& data, int subType, unsigned charset)
{
    Slot slot;
    slot.type = SQL_BLOB;
    slot.subType = subType;
    slot.charset = charset;
    slot.length = sizeof(ISC_QUAD);
    slot.bytes = rawBytes(writeBlob(context, data));
    return slot;
}

Slot varyingSlot(const QByteArray& data, unsigned charset, const Bound& bound)
{
    if (data.size() > kMaxVarying)
        throw pdv::Error(QStringLiteral("%1 recebeu um texto longo demais (%2 bytes)")
                             .arg(bound.subject)
                             .arg(data.size()));
    Slot slot;
    slot.type = SQL_VARYING;
    slot.charset = charset;
    // An empty text still declares length 1, while the 2-byte prefix stored later carries the real
    // length, 0.
    slot.length = unsigned(std::max<qsizetype>(1, data.size()));
    slot.bytes = data;
    return slot;
}

Slot fixedSlot(unsigned type, const QByteArray& raw, int scale = 0)
{
    Slot slot;
    slot.type = type;
    slot.scale = scale;
    slot.length = unsigned(raw.size());
    slot.bytes = raw;
    return slot;
}

// The wire type follows the value's own alternative, not the target column's type. Only bytes and
// texts look at the target, to choose between BLOB and VARYING and to pick the character set.
Slot slotFor(const Context& context, const Bound& bound)
{
    const Value& value = bound.value;
    const ColumnInfo& target = bound.target;
    const unsigned targetCharset = charsets::idOf(target.charset);
    if (isNull(value)) {
        Slot slot;
        slot.null = true;
        return slot;
    }
    if (const auto* number = std::get_if<qint64>(&value))
        return fixedSlot(SQL_INT64, rawBytes(*number));
    if (const auto* number = std::get_if<Decimal>(&value)) {
        const std::optional<decimal::Scaled> scaled = decimal::toScaled(*number);
        if (!scaled)
            throw pdv::Error(QStringLiteral("%1 não comporta o número %2").arg(bound.subject, number->text));
        // If toScaled gives unscaled 1234 and scale 2, the slot is INT64 1234 with scale -2, which
        // the server reads as 12.34.
        return fixedSlot(SQL_INT64, rawBytes(scaled->unscaled), -scaled->scale);
    }
    if (const auto* number = std::get_if<double>(&value))
        return fixedSlot(SQL_DOUBLE, rawBytes(*number));
    if (const auto* flag = std::get_if<bool>(&value))
        return fixedSlot(SQL_BOOLEAN, rawBytes<unsigned char>(*flag ? 1 : 0));
    // Dates and times reverse dateOf and timeOf: a date is its Julian day less 2400001, and each
    // millisecond becomes 10 units.
    if (const auto* date = std::get_if<QDate>(&value))
        return fixedSlot(SQL_TYPE_DATE, rawBytes(ISC_DATE(date->toJulianDay() - kJulianDayOfDateZero)));
    if (const auto* time = std::get_if<QTime>(&value))
        return fixedSlot(SQL_TYPE_TIME, rawBytes(ISC_TIME(time->msecsSinceStartOfDay()) * kTimeUnitsPerMs));
    if (const auto* stamp = std::get_if<QDateTime>(&value)) {
        ISC_TIMESTAMP raw;
        raw.timestamp_date = ISC_DATE(stamp->date().toJulianDay() - kJulianDayOfDateZero);
        raw.timestamp_time = ISC_TIME(stamp->time().msecsSinceStartOfDay()) * kTimeUnitsPerMs;
        return fixedSlot(SQL_TIMESTAMP, rawBytes(raw));
    }
    // Raw bytes go to a BLOB column as a binary BLOB, and otherwise as an OCTETS VARYING, so no
    // character conversion touches them.
    if (const auto* bytes = std::get_if<QByteArray>(&value)) {
        if (target.blob)
            return blobSlot(context, *bytes, 0, charsets::kNone);
        return varyingSlot(*bytes, charsets::kOctets, bound);
    }
    const QString& string = std::get<QString>(value);
    if (target.kind == ColumnKind::TextBlob)
        return blobSlot(context, encodeText(string, targetCharset, bound), 1, targetCharset);
    // Text bound for a binary column is encoded in set NONE and then sent unconverted.
    if (target.kind == ColumnKind::Binary)
        return target.blob
                   ? blobSlot(context, encodeText(string, charsets::kNone, bound), 0, charsets::kNone)
                   : varyingSlot(encodeText(string, charsets::kNone, bound), charsets::kOctets, bound);
    // A text column gets the text in its own set, so a character that set lacks fails here, with
    // the bound's subject in the message.
    if (target.kind == ColumnKind::Text)
        return varyingSlot(encodeText(string, targetCharset, bound), targetCharset, bound);
    // Into a number, date or the like the server converts the text itself.
    return varyingSlot(encodeText(string, charsets::kNone, bound), charsets::kNone, bound);
}

} // namespace

std::vector<ColumnInfo> describeColumns(IMessageMetadata* metadata, ThrowStatusWrapper* status)
{
    std::vector<ColumnInfo> columns;
    const unsigned count = metadata->getCount(status);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo column;
        column.origin = text(metadata->getField(status, i));
        column.name = text(metadata->getAlias(status, i));
        // An expression without an alias falls back to the name of its underlying field.
        if (column.name.isEmpty())
            column.name = column.origin;
        column.relation = text(metadata->getRelation(status, i));
        column.nullable = metadata->isNullable(status, i);
        // The low bit of a Firebird type flags a nullable column; clearing it leaves the base type
        // that the switches compare.
        const unsigned type = metadata->getType(status, i) & ~1u;
        const unsigned length = metadata->getLength(status, i);
        // Keeps only the low byte, which is then used as the character-set id.
        const unsigned charset = metadata->getCharSet(status, i) & 0xFF;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Firebird scales are zero or negative, so the sign is flipped. NUMERIC(9,2) stored as
            // SQL_LONG with scale -2 gives scale 2 and kind Numeric; scale 0 gives Integer.
            column.scale = -metadata->getScale(status, i);
            column.kind = column.scale > 0 ? ColumnKind::Numeric : ColumnKind::Integer;
            column.length = int(length);
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            column.kind = ColumnKind::Float;
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            column.kind = charset == charsets::kOctets ? ColumnKind::Binary : ColumnKind::Text;
            column.charset = charsets::name(charset);
            // Metadata lengths are in bytes: 40 bytes in a set of 4 bytes per character give a
            // length of 10.
            column.length = int(length) / charsets::bytesPerCharacter(charset);
            column.fixed = type == SQL_TEXT;
            break;
        case SQL_BLOB:
            column.blob = true;
            column.kind = metadata->getSubType(status, i) == 1 ? ColumnKind::TextBlob : ColumnKind::Binary;
            column.charset = charsets::name(charset);
            break;
        case SQL_BOOLEAN:
            column.kind = ColumnKind::Boolean;
            break;
        case SQL_TYPE_DATE:
            column.kind = ColumnKind::Date;
            break;
        case SQL_TYPE_TIME:
            column.kind = ColumnKind::Time;
            break;
        case SQL_TIMESTAMP:
            column.kind = ColumnKind::Timestamp;
            break;
        default:
            column.kind = ColumnKind::Other;
            break;
        }
        columns.push_back(column);
    }
    return columns;
}

// Expects a buffer laid out by the same metadata that produced columns, with one ColumnInfo per
// column in the same order.
std::vector<Value> readRow(const Context& context, IMessageMetadata* metadata,
                           const std::vector<ColumnInfo>& columns, const unsigned char* buffer)
{
    std::vector<Value> row;
    row.reserve(columns.size());
    for (unsigned i = 0; i < columns.size(); ++i) {
        // A nonzero 2-byte null indicator marks SQL NULL, which becomes a default-constructed
        // Value.
        if (load<qint16>(buffer + metadata->getNullOffset(context.status, i)) != 0) {
            row.emplace_back();
            continue;
        }
        const unsigned type = metadata->getType(context.status, i) & ~1u;
        row.push_back(readValue(context, type, columns[i], buffer + metadata->getOffset(context.status, i),
                                metadata->getLength(context.status, i)));
    }
    return row;
}

// With no values, the metadata and buffer stay empty, so metadata() and buffer() both return null.
InputMessage::InputMessage(const Context& context, const std::vector<Bound>& values)
{
    if (values.empty())
        return;
    // Every slot is made before the builder is asked, so all BLOBs are written and all encoding
    // errors are raised before any metadata exists.
    std::vector<Slot> pieces;
    pieces.reserve(values.size());
    for (const Bound& bound : values)
        pieces.push_back(slotFor(context, bound));

    ThrowStatusWrapper* status = context.status;
    Ref<Firebird::IMetadataBuilder> builder(
        context.master->getMetadataBuilder(status, unsigned(pieces.size())));
    for (unsigned i = 0; i < pieces.size(); ++i) {
        const Slot& slot = pieces[i];
        // Setting the low bit declares each parameter nullable, so the null indicator written
        // below is honoured.
        builder->setType(status, i, slot.type | 1);
        builder->setSubType(status, i, slot.subType);
        builder->setLength(status, i, slot.length);
        builder->setScale(status, i, slot.scale);
        builder->setCharSet(status, i, slot.charset);
    }
    m_metadata = Ref<IMessageMetadata>(builder->getMetadata(status));
    // Offsets come from the built metadata. The buffer is sized by its message length and
    // zero-filled, so a null slot leaves only zeros.
    m_buffer.assign(m_metadata->getMessageLength(status), 0);
    for (unsigned i = 0; i < pieces.size(); ++i) {
        const Slot& slot = pieces[i];
        unsigned char* at = m_buffer.data() + m_metadata->getOffset(status, i);
        store<qint16>(m_buffer.data() + m_metadata->getNullOffset(status, i), slot.null ? -1 : 0);
        if (slot.null)
            continue;
        // A VARYING needs its 2-byte length before the bytes; every other slot is copied as it is.
        if (slot.type == SQL_VARYING) {
            store<quint16>(at, quint16(slot.bytes.size()));
            std::memcpy(at + 2, slot.bytes.constData(), std::size_t(slot.bytes.size()));
        } else {
            std::memcpy(at, slot.bytes.constData(), std::size_t(slot.bytes.size()));
        }
    }
}

} // namespace db::fb
