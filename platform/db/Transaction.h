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

} // namespace db
