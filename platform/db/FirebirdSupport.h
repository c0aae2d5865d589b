#pragma once

#include <firebird/Interface.h>

#include <QString>

// Small owners for the client's interfaces: each ends its object the way the
// client wants it ended (rollback, free, close), and when that fails, as it does
// after the server has dropped the attachment, at least releases it.
namespace db::fb {

// A status vector for one operation; calls through it throw FbException.
class Status
{
public:
    explicit Status(Firebird::IMaster* master) : m_wrapper(master->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// The client's own text for a failure, lines joined as the client joins them.
// Texts quoted from the database come in its bytes: UTF-8 when they are valid
// UTF-8, otherwise Windows-1252.
QString message(Firebird::IUtil* util, Firebird::IStatus* status);

// The failure is another transaction holding the row: a lock wait that ended
// (the server's "deadlock / update conflicts with concurrent update"), a
// conflict on a no-wait transaction, or a lock time-out.
bool isLockConflict(Firebird::IStatus* status);
// The failure is the network's, not the server's answer: a request sent may
// or may not have been carried out.
bool isLinkLost(Firebird::IStatus* status);

// Ends a transaction with a rollback unless it was committed.
class Transaction
{
public:
    Transaction(Firebird::IMaster* master, Firebird::ITransaction* transaction)
        : m_master(master), m_transaction(transaction)
    {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Firebird::ITransaction* get() const { return m_transaction; }
    void commit(Firebird::ThrowStatusWrapper* status);

private:
    Firebird::IMaster* m_master;
    Firebird::ITransaction* m_transaction;
};

class Statement
{
public:
    Statement(Firebird::IMaster* master, Firebird::IStatement* statement)
        : m_master(master), m_statement(statement)
    {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Firebird::IStatement* operator->() const { return m_statement; }
    Firebird::IStatement* get() const { return m_statement; }

private:
    Firebird::IMaster* m_master;
    Firebird::IStatement* m_statement;
};

class Cursor
{
public:
    Cursor(Firebird::IMaster* master, Firebird::IResultSet* cursor) : m_master(master), m_cursor(cursor) {}
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Firebird::IResultSet* operator->() const { return m_cursor; }
    void close(Firebird::ThrowStatusWrapper* status);

private:
    Firebird::IMaster* m_master;
    Firebird::IResultSet* m_cursor;
};

class Blob
{
public:
    Blob(Firebird::IMaster* master, Firebird::IBlob* blob) : m_master(master), m_blob(blob) {}
    ~Blob();
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;
    Firebird::IBlob* operator->() const { return m_blob; }
    void close(Firebird::ThrowStatusWrapper* status);

private:
    Firebird::IMaster* m_master;
    Firebird::IBlob* m_blob;
};

// Reference-counted interfaces that only need releasing (metadata, builders).
template <class T> class Ref
{
public:
    explicit Ref(T* object = nullptr) : m_object(object) {}
    ~Ref()
    {
        if (m_object)
            m_object->release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    Ref& operator=(Ref&& other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }

private:
    T* m_object;
};

} // namespace db::fb
