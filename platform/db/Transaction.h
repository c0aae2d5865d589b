#pragma once

namespace db {

class Connection;

// A transaction component bound to a connection. The program keeps one on the
// window but never uses it: every posted row is committed by the access layer.
class Transaction
{
public:
    explicit Transaction(Connection& connection) : m_connection(&connection) {}
    Connection& connection() const { return *m_connection; }

private:
    Connection* m_connection;
};

// Several statements of a connection as one transaction: a row read with its
// lock (Query::openLocked) and posted back cannot be written by anyone else in
// between. Rolled back unless committed, so a failure keeps nothing.
class TransactionScope
{
public:
    explicit TransactionScope(Connection& connection);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();

private:
    Connection* m_connection;
    bool m_open = true;
};

} // namespace db
