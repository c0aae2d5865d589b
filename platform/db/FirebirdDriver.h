#pragma once

#include "platform/db/Driver.h"

#include <QByteArray>
#include <QHash>
#include <functional>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IAttachment;
class ITransaction;
class ThrowStatusWrapper;
} // namespace Firebird

namespace db {

struct PositionalSql;

// Firebird through the client's own object interface (fbclient).
//
// Parameters: "Server" (host; the database file is then reached as
// Server:Database, or Server/Port:Database with "Port"), "Database" (file path
// or alias), "User_Name", "Password". No login dialog exists at this level.
//
// The attachment uses character set NONE so that the server never
// transliterates: each text travels in its column's own bytes and is converted
// here by the column's declared set (NONE as Windows-1252). Statement texts are
// sent as UTF-8, which is what identifiers are kept in; values go as parameters.
//
// Every statement runs in a transaction of its own, read committed and waiting
// at most five seconds for a row another transaction holds, committed before
// the call returns, unless beginTransaction() opened one that they share. After a failure the attachment is
// checked, and dropped when the server no longer knows it, so that the next use reconnects.
class FirebirdDriver final : public Driver
{
public:
    FirebirdDriver();
    ~FirebirdDriver() override;

    void open(const QStringList& params) override;
    void close() override;
    bool isOpen() const override { return m_attachment != nullptr; }

    ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& textParams) override;

    // An update finds its row by the table's primary key, as read; a table
    // without one by the values read of all its columns except BLOBs. Either
    // way exactly one row must change, or nothing is kept.
    void post(const RowWrite& write) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;
    // "select ... with lock": the rows fetched are locked as if updated.
    QString withRowLock(const QString& select) const override;

    quint64 statementCount() const override { return m_statements; }

    static constexpr int kLockTimeoutSeconds = 5;

private:
    Firebird::ITransaction* startTransaction(Firebird::ThrowStatusWrapper* status);
    // Runs body(status, transaction) in the shared transaction when one is open,
    // else in one of its own committed at the end.
    template <class F> auto inTransaction(F&& body);
    ResultSet run(Firebird::ThrowStatusWrapper* status, Firebird::ITransaction* transaction,
                  const PositionalSql& statement, const QList<QPair<QString, QString>>& textParams);
    QStringList primaryKey(Firebird::ThrowStatusWrapper* status, Firebird::ITransaction* transaction,
                           const QString& table);
    void requireOpen() const;
    // Runs body(status), raising the client's failure with its own text.
    template <class F> auto guarded(F&& body);
    void dropIfLost();
    void committing(const std::function<void()>& commit);

    Firebird::IMaster* m_master;
    Firebird::IUtil* m_util;
    Firebird::IProvider* m_provider;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_shared = nullptr; // begun by beginTransaction()
    bool m_wrote = false;                       // a row was posted in the open transaction
    QByteArray m_transactionParams;
    QHash<QString, QStringList> m_primaryKeys;
    quint64 m_statements = 0;
};

} // namespace db
