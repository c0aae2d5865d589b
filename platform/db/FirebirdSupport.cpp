/*
 * Gives each owner of a client interface one way of ending it, and formats and classifies failures
 * from a status vector. endOrRelease runs the destructors' ending calls through a private status,
 * so a failure never throws from a destructor. commit and close clear the pointer only after their
 * call returns, so the destructor still ends an object whose commit or close threw.
 */
#include "platform/db/FirebirdSupport.h"

#include "platform/db/Win1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace db::fb {

namespace {

// Runs an ending call that may fail (the attachment may be gone); on failure
// the object is only released.
template <class T, class End> void endOrRelease(Firebird::IMaster* master, T*& object, End end)
{
    // On success the ending call itself frees the interface; only on error is release needed. The
    // pointer is nulled either way, so a second call does nothing.
    if (!object)
        return;
    Firebird::IStatus* raw = master->getStatus();
    Firebird::CheckStatusWrapper status(raw);
    end(object, &status);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS)
        object->release();
    raw->dispose();
    object = nullptr;
}

} // namespace

QString message(Firebird::IUtil* util, Firebird::IStatus* status)
{
    std::vector<char> buffer(4096);
    util->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    // Takes the text up to the first NUL that formatStatus wrote. A single invalid UTF-8 sequence
    // anywhere makes the whole text decode as Windows-1252 instead.
    const QByteArray bytes(buffer.data());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? win1252::decode(bytes) : text;
}

namespace {

// Whether the status vector holds any of `codes` as an error code.
bool hasCode(Firebird::IStatus* status, std::initializer_list<ISC_STATUS> codes)
{
    const ISC_STATUS* at = status->getErrors();
    while (at && *at != isc_arg_end) {
        const ISC_STATUS kind = at[0];
        if (kind == isc_arg_gds && std::find(codes.begin(), codes.end(), at[1]) != codes.end())
            return true;
        // Entries come as a kind followed by a value, except isc_arg_cstring, which also carries a
        // length, so it spans three entries. Only isc_arg_gds entries are compared against the
        // codes.
        at += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

} // namespace

bool isLinkLost(Firebird::IStatus* status)
{
    return hasCode(status, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                            isc_conn_lost});
}

bool isLockConflict(Firebird::IStatus* status)
{
    const ISC_STATUS* at = status->getErrors();
    while (at && *at != isc_arg_end) {
        const ISC_STATUS kind = at[0];
        if (kind == isc_arg_gds) {
            switch (at[1]) {
            case isc_deadlock:
            case isc_lock_conflict:
            case isc_update_conflict:
            case isc_lock_timeout:
                return true;
            default:
                break;
            }
        }
        at += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

Transaction::~Transaction()
{
    endOrRelease(m_master, m_transaction,
                 [](Firebird::ITransaction* t, Firebird::CheckStatusWrapper* s) { t->rollback(s); });
}

// If commit throws, m_transaction stays set, and the destructor rolls back or releases it.
void Transaction::commit(Firebird::ThrowStatusWrapper* status)
{
    m_transaction->commit(status);
    m_transaction = nullptr;
}

Statement::~Statement()
{
    endOrRelease(m_master, m_statement,
                 [](Firebird::IStatement* st, Firebird::CheckStatusWrapper* s) { st->free(s); });
}

Cursor::~Cursor()
{
    endOrRelease(m_master, m_cursor,
                 [](Firebird::IResultSet* c, Firebird::CheckStatusWrapper* s) { c->close(s); });
}

void Cursor::close(Firebird::ThrowStatusWrapper* status)
{
    m_cursor->close(status);
    m_cursor = nullptr;
}

Blob::~Blob()
{
    endOrRelease(m_master, m_blob, [](Firebird::IBlob* b, Firebird::CheckStatusWrapper* s) { b->cancel(s); });
}

void Blob::close(Firebird::ThrowStatusWrapper* status)
{
    m_blob->close(status);
    m_blob = nullptr;
}

} // namespace db::fb
