#pragma once

#include "platform/db/Driver.h"
#include "platform/db/FirebirdSupport.h"
#include "platform/db/Value.h"

#include <vector>

// Rows and parameters in the client's message buffers: columns described from
// the statement's metadata, values read from a fetched row (BLOBs included),
// and input messages built from values.
namespace db::fb {

// What reading and writing a BLOB needs.
struct Context
{
    Firebird::IMaster* master;
    Firebird::IAttachment* attachment;
    Firebird::ITransaction* transaction;
    Firebird::ThrowStatusWrapper* status;
};

std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* metadata,
                                        Firebird::ThrowStatusWrapper* status);

// One fetched row. A text in a character set this program cannot convert
// raises an error naming its column.
std::vector<Value> readRow(const Context& context, Firebird::IMessageMetadata* metadata,
                           const std::vector<ColumnInfo>& columns, const unsigned char* buffer);

// A value to send, the column (or parameter) it goes into, and how the error
// messages name that column, e.g. "O campo 'NOME'".
struct Bound
{
    Value value;
    ColumnInfo target;
    QString subject;
};

// Each value is sent in its own type (a scaled number as a scaled 64-bit
// integer, so exactly), and the server converts it to the target's type with
// its own checks and messages. A text goes in the target's character set, or
// as a BLOB for a BLOB column; a text the set cannot hold raises an error.
class InputMessage
{
public:
    InputMessage(const Context& context, const std::vector<Bound>& values);
    Firebird::IMessageMetadata* metadata() const { return m_metadata.get(); }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    Ref<Firebird::IMessageMetadata> m_metadata;
    std::vector<unsigned char> m_buffer;
};

} // namespace db::fb
