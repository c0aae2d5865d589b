/*
 * Begins a driver transaction on construction; the destructor rolls back uncommitted work while
 * still connected.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/Driver.h"

namespace db {

TransactionScope::TransactionScope(Connection& connection) : m_connection(&connection)
{
    m_connection->driver().beginTransaction();
}

TransactionScope::~TransactionScope()
{
    if (m_open && m_connection->isConnected())
        m_connection->driver().rollbackTransaction();
}

void TransactionScope::commit()
{
    // Cleared before committing, so a commit that throws is not rolled back again by the
    // destructor.
    m_open = false;
    m_connection->driver().commitTransaction();
}

} // namespace db
