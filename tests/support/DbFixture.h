#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// Helpers for the access-layer tests. Everything they check in the database
// goes through isql-fb or a separate attachment, never through the layer under
// test.
namespace DbFixture {

// Sets `connection` to the Firebird profile of a test database file.
void useDatabase(db::Connection& connection, const QString& path);

// The values of column V of `select` (written "select ... as v from ..."), one
// per row, as isql-fb prints them (<null> for NULL).
QStringList isqlValues(const QString& path, const QString& select);
QString isqlValue(const QString& path, const QString& select);

// The bytes stored in a text or BLOB column, in hexadecimal capitals, read by
// isql-fb through a cast to OCTETS, so no character set is involved.
QString storedHex(const QString& path, const QString& table, const QString& column, const QString& where);

// Every row of a table as isql-fb lists it (BLOB texts included), to compare
// the whole table before and after a failed write.
QString dump(const QString& path, const QString& table);

// Forcibly disconnects an attachment, as a server shutdown or a dropped
// network would, from a separate SYSDBA attachment.
void killAttachment(const QString& path, qint64 attachmentId);

// A transaction of another program, holding an uncommitted statement (an
// update locks its rows) until it is destroyed, which rolls it back.
class HeldTransaction
{
public:
    HeldTransaction(const QString& path, const QString& sql);
    ~HeldTransaction();
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace DbFixture
