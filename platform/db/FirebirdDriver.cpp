/*
 * Implements Driver on Firebird's object interface. open attaches with character set NONE and
 * builds the transaction parameters once. select and post run through inTransaction, which reuses
 * the transaction from beginTransaction or else starts and commits one per call. All of this runs
 * inside guarded, which turns client exceptions into pdv::Error and closes an attachment the
 * server no longer answers. post composes an insert or an update located by primaryKey, whose
 * per-table cache close clears. m_wrote, set by a successful post, decides whether the commit
 * passes through commitgate.
 */
#include "platform/db/FirebirdDriver.h"
#include "platform/db/ParamList.h"

#include "core/Error.h"
#include "platform/db/CommitErrors.h"
#include "platform/db/CommitGate.h"
#include "platform/db/DbMessages.h"
#include "platform/db/FirebirdCharsets.h"
#include "platform/db/FirebirdMessages.h"
#include "platform/db/FirebirdSupport.h"
#include "platform/db/NamedParams.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace db {

namespace {

using Firebird::ThrowStatusWrapper;

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b". The
// server then matches the name with its exact case.
QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// The phrase naming a column, passed with each bound value as its subject.
QString subjectFor(const ColumnInfo& column)
{
    return QStringLiteral("O campo '%1'").arg(column.name);
}

// XPB builders are disposable, not reference counted.
struct Xpb
{
    Firebird::IXpbBuilder* builder;
    // Disposes the builder at scope exit, including when a builder call throws partway through
    // open().
    ~Xpb() { builder->dispose(); }
    Firebird::IXpbBuilder* operator->() const { return builder; }
};

// Copies the built block out, since the builder's own buffer goes away when it is disposed.
QByteArray bufferOf(ThrowStatusWrapper* status, const Xpb& xpb)
{
    return QByteArray(reinterpret_cast<const char*>(xpb->getBuffer(status)), xpb->getBufferLength(status));
}

} // namespace

FirebirdDriver::FirebirdDriver()
    : m_master(Firebird::fb_get_master_interface()), m_util(m_master->getUtilInterface()),
      m_provider(m_master->getDispatcher())
{}

// close runs first so that the attachment and any shared transaction end before the provider they
// came from is released.
FirebirdDriver::~FirebirdDriver()
{
    close();
    m_provider->release();
}

template <class F> auto FirebirdDriver::guarded(F&& body)
{
    fb::Status status(m_master);
    try {
        return body(status.get());
    } catch (const Firebird::FbException& e) {
        const QString text = fb::message(m_util, e.getStatus());
        const bool locked = fb::isLockConflict(e.getStatus());
        dropIfLost();
        throw pdv::Error(locked ? messages::lockConflict(text) : text);
    } catch (const pdv::Error&) {
        dropIfLost();
        throw;
    }
}

// Any earlier attachment is closed first. With Server "host", Port "3051" and Database "base.fdb",
// the target is "host/3051:base.fdb". Without Server the target is the database alone, and Port is
// ignored.
void FirebirdDriver::open(const QStringList& params)
{
    close();
    const QString server = paramValue(params, QStringLiteral("Server"));
    const QString port = paramValue(params, QStringLiteral("Port"));
    const QString database = paramValue(params, QStringLiteral("Database"));
    QString target = database;
    if (!server.isEmpty())
        target = server + (port.isEmpty() ? QString() : u'/' + port) + u':' + database;

    m_attachment = guarded([&](ThrowStatusWrapper* status) {
        Xpb dpb{m_util->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0)};
        // Tells the server that the file name passed to attachDatabase is UTF-8, matching
        // target.toUtf8() below.
        dpb->insertTag(status, isc_dpb_utf8_filename);
        dpb->insertString(status, isc_dpb_user_name,
                          paramValue(params, QStringLiteral("User_Name")).toUtf8());
        dpb->insertString(status, isc_dpb_password, paramValue(params, QStringLiteral("Password")).toUtf8());
        dpb->insertString(status, isc_dpb_lc_ctype, "NONE");
        const QByteArray buffer = bufferOf(status, dpb);
        const QByteArray file = target.toUtf8();
        return m_provider->attachDatabase(status, file.constData(), unsigned(buffer.size()),
                                          reinterpret_cast<const unsigned char*>(buffer.constData()));
    });

    // Built once per open and reused for every transaction. The block asks for a writable, read
    // committed transaction with record versions, so reads take the latest committed version
    // instead of waiting. A row another writer holds is waited for up to kLockTimeoutSeconds.
    m_transactionParams = guarded([&](ThrowStatusWrapper* status) {
        Xpb tpb{m_util->getXpbBuilder(status, Firebird::IXpbBuilder::TPB, nullptr, 0)};
        tpb->insertTag(status, isc_tpb_write);
        tpb->insertTag(status, isc_tpb_read_committed);
        tpb->insertTag(status, isc_tpb_rec_version);
        tpb->insertTag(status, isc_tpb_wait);
        tpb->insertInt(status, isc_tpb_lock_timeout, kLockTimeoutSeconds);
        return bufferOf(status, tpb);
    });
}

// Uses a CheckStatusWrapper so close never throws, which lets the destructor and dropIfLost call
// it. The key cache is cleared because a reopened connection may reach another database. When
// detach reports an error, the interface is released instead. The pointer is cleared either way,
// and isOpen tests that pointer.
void FirebirdDriver::close()
{
    m_primaryKeys.clear();
    rollbackTransaction();
    if (!m_attachment)
        return;
    Firebird::IStatus* raw = m_master->getStatus();
    Firebird::CheckStatusWrapper status(raw);
    m_attachment->detach(&status);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS)
        m_attachment->release();
    raw->dispose();
    m_attachment = nullptr;
}

// Pings the server. If the ping fails, the attachment is closed, so isOpen turns false and
// requireOpen refuses until open is called again.
void FirebirdDriver::dropIfLost()
{
    if (!m_attachment)
        return;
    Firebird::IStatus* raw = m_master->getStatus();
    Firebird::CheckStatusWrapper status(raw);
    m_attachment->ping(&status);
    const bool lost = status.getState() & Firebird::IStatus::STATE_ERRORS;
    raw->dispose();
    if (lost)
        close();
}

void FirebirdDriver::requireOpen() const
{
    if (!m_attachment)
        throw pdv::Error(QStringLiteral("A conexão com o banco de dados Firebird está fechada"));
}

Firebird::ITransaction* FirebirdDriver::startTransaction(ThrowStatusWrapper* status)
{
    return m_attachment->startTransaction(
        status, unsigned(m_transactionParams.size()),
        reinterpret_cast<const unsigned char*>(m_transactionParams.constData()));
}

// With a shared transaction, the body runs in it and the commit is left to commitTransaction.
// Otherwise m_wrote is reset, a transaction is started and wrapped in fb::Transaction, and it is
// committed after the body returns. When the body or the commit throws, the wrapper ends the
// transaction as it goes out of scope, and guarded converts the error.
template <class F> auto FirebirdDriver::inTransaction(F&& body)
{
    return guarded([&](ThrowStatusWrapper* status) {
        if (m_shared)
            return body(status, m_shared);
        m_wrote = false;
        fb::Transaction transaction(m_master, startTransaction(status));
        auto result = body(status, transaction.get());
        committing([&] { transaction.commit(status); });
        return result;
    });
}

// A second shared transaction is refused rather than nested. m_wrote starts false, so the commit
// goes through the gate only if a post follows.
void FirebirdDriver::beginTransaction()
{
    requireOpen();
    if (m_shared)
        throw pdv::Error(QStringLiteral("Uma transação já está aberta nesta conexão"));
    m_shared = guarded([&](ThrowStatusWrapper* status) { return startTransaction(status); });
    m_wrote = false;
}

// Only a commit that carries a write goes through the gate: a process that ends
// on a signal says it wrote by the commits the gate counted.
void FirebirdDriver::committing(const std::function<void()>& commit)
{
    // std::exchange clears m_wrote before the commit runs, so a failing commit does not leave the
    // flag set for the next transaction.
    if (std::exchange(m_wrote, false))
        commitgate::pass([&] {
            commit();
            return true;
        });
    else
        commit();
}

void FirebirdDriver::commitTransaction()
{
    if (!m_shared)
        throw pdv::Error(QStringLiteral("Nenhuma transação aberta para confirmar"));
    // Captured before committing() clears m_wrote, because it decides which error is raised below.
    const bool wrote = m_wrote;
    QString text;
    bool lockConflict = false;
    bool linkLost = false;
    {
        fb::Status status(m_master);
        try {
            committing([&] { m_shared->commit(status.get()); }); // releases the interface on success
            // The successful commit already released the interface, so the pointer is only dropped
            // here, without a rollback.
            m_shared = nullptr;
            return;
        } catch (const Firebird::FbException& e) {
            text = fb::message(m_util, e.getStatus());
            lockConflict = fb::isLockConflict(e.getStatus());
            linkLost = fb::isLinkLost(e.getStatus());
        }
    }
    if (lockConflict)
        text = messages::lockConflict(text);
    // A refused commit leaves the transaction open on the server, holding the
    // row it read with its lock: it is rolled back now, before anyone reads
    // the error, so that the till can write the row again. On a lost link the
    // rollback only releases the transaction, which the server ends with the
    // attachment.
    rollbackTransaction();
    dropIfLost();
    // A failed commit of a transaction that wrote nothing loses nothing, so it raises a plain
    // error. After writes, a lost link raises CommitUnknown, because the server may have committed
    // or not; any other failure raises CommitRefused.
    if (!wrote)
        throw pdv::Error(text);
    if (linkLost)
        throw CommitUnknown(messages::commitUnknown(text));
    throw CommitRefused(messages::commitRefused(text));
}

// Does nothing without a shared transaction, so close and the error paths can call it any number
// of times.
void FirebirdDriver::rollbackTransaction() noexcept
{
    if (!m_shared)
        return;
    m_wrote = false;
    Firebird::ITransaction* transaction = std::exchange(m_shared, nullptr);
    fb::Transaction ending(m_master, transaction); // rolls back, or releases a lost one
}

QString FirebirdDriver::withRowLock(const QString& select) const
{
    // Firebird takes WITH LOCK as the last clause of a select, so the text is appended as it is.
    return select + QStringLiteral(" with lock");
}

ResultSet FirebirdDriver::select(const QString& sql, const QList<QPair<QString, QString>>& textParams)
{
    requireOpen();
    // Converted once, outside the transaction. run binds the marks in the order of
    // statement.names.
    const PositionalSql statement = toPositional(sql);
    return inTransaction([&](ThrowStatusWrapper* status, Firebird::ITransaction* transaction) {
        return run(status, transaction, statement, textParams);
    });
}

// Prepares with the metadata prefetched. Parameter i is bound to the textParams entry named
// statement.names[i], matched case-insensitively, so a name used twice is looked up once for each
// mark. Binding stops at whichever of the two counts is smaller.
ResultSet FirebirdDriver::run(ThrowStatusWrapper* status, Firebird::ITransaction* transaction,
                              const PositionalSql& statement,
                              const QList<QPair<QString, QString>>& textParams)
{
    const fb::Context context{m_master, m_attachment, transaction, status};
    const QByteArray text = statement.sql.toUtf8();
    fb::Statement prepared(m_master, m_attachment->prepare(status, transaction, unsigned(text.size()),
                                                           text.constData(), SQL_DIALECT_V6,
                                                           Firebird::IStatement::PREPARE_PREFETCH_METADATA));

    // Parameters go as text; the server converts them to what it compares them with.
    fb::Ref<Firebird::IMessageMetadata> described(prepared->getInputMetadata(status));
    std::vector<fb::Bound> bound;
    for (unsigned i = 0; i < described->getCount(status) && i < unsigned(statement.names.size()); ++i) {
        const QString& name = statement.names[int(i)];
        const auto found = std::find_if(textParams.begin(), textParams.end(), [&](const auto& param) {
            return param.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == textParams.end())
            throw pdv::Error(QStringLiteral("O parâmetro '%1' não recebeu valor").arg(name));
        // Clearing the low bit, which marks a nullable type, makes SQL_TEXT and SQL_TEXT+1 compare
        // alike.
        const unsigned type = described->getType(status, i) & ~1u;
        ColumnInfo target;
        target.name = name;
        // Text marks carry the set the server expects, so the value is encoded in those bytes.
        // Other marks keep kind Other and let the server convert the text.
        if (type == SQL_TEXT || type == SQL_VARYING) {
            target.kind = ColumnKind::Text;
            // & 0xFF keeps the character set id; the high byte holds the collation.
            target.charset = fb::charsets::name(described->getCharSet(status, i) & 0xFF);
        }
        bound.push_back({found->second, target, QStringLiteral("O parâmetro '%1'").arg(name)});
    }
    fb::InputMessage input(context, bound);

    fb::Ref<Firebird::IMessageMetadata> output(prepared->getOutputMetadata(status));
    ResultSet result;
    result.columns = fb::describeColumns(output.get(), status);
    // One buffer sized to the output message is reused for every fetched row, and readRow turns
    // each fetched row into values.
    std::vector<unsigned char> row(output->getMessageLength(status));
    const unsigned type = prepared->getType(status);
    // Counted before the statement runs, so a statement that then fails still counts as sent.
    ++m_statements;
    // A select is fetched through a cursor to the end. Any other statement runs once and yields at
    // most one row, read from its output message.
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
        fb::Cursor cursor(m_master, prepared->openCursor(status, transaction, input.metadata(),
                                                         input.buffer(), output.get(), 0));
        while (cursor->fetchNext(status, row.data()) == Firebird::IStatus::RESULT_OK)
            result.rows.push_back(fb::readRow(context, output.get(), result.columns, row.data()));
        cursor.close(status);
    } else {
        prepared->execute(status, transaction, input.metadata(), input.buffer(), output.get(), row.data());
        if (!result.columns.empty())
            result.rows.push_back(fb::readRow(context, output.get(), result.columns, row.data()));
    }
    return result;
}

// Reads the primary key columns in key order from the system tables, trimming the blank padding of
// the CHAR names. The result is empty when the table has none. It is cached per table name until
// close, so only the first post to a table queries it. The query runs in the caller's transaction
// and counts as a statement.
QStringList FirebirdDriver::primaryKey(ThrowStatusWrapper* status, Firebird::ITransaction* transaction,
                                       const QString& table)
{
    const auto cached = m_primaryKeys.constFind(table);
    if (cached != m_primaryKeys.cend())
        return *cached;
    const ResultSet key =
        run(status, transaction,
            toPositional(QStringLiteral("select s.rdb$field_name from rdb$relation_constraints c "
                                        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                                        "where c.rdb$relation_name = :tabela "
                                        "and c.rdb$constraint_type = 'PRIMARY KEY' "
                                        "order by s.rdb$field_position")),
            {{QStringLiteral("tabela"), table}});
    QStringList columns;
    for (const auto& row : key.rows)
        columns.append(std::get<QString>(row[0]).trimmed());
    m_primaryKeys.insert(table, columns);
    return columns;
}

void FirebirdDriver::post(const RowWrite& write)
{
    requireOpen();
    // An update with nothing changed returns without contacting the server. An insert with no
    // changes still runs, as "insert ... default values".
    if (!write.insert && write.changes.empty())
        return;
    const QString table = quoted(write.table);
    inTransaction([&](ThrowStatusWrapper* status, Firebird::ITransaction* transaction) {
        const fb::Context context{m_master, m_attachment, transaction, status};
        std::vector<fb::Bound> bound;
        QStringList key;
        QStringList assignments;
        for (const auto& [index, value] : write.changes) {
            const ColumnInfo& column = write.columns[std::size_t(index)];
            // Sets the column's own name in its table (origin), not its alias in the result.
            assignments.append(quoted(column.origin));
            bound.push_back({value, column, subjectFor(column)});
        }

        QString sql;
        if (write.insert) {
            QStringList marks;
            for (int i = 0; i < assignments.size(); ++i)
                marks.append(QStringLiteral("?"));
            sql = assignments.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                        : QStringLiteral("insert into %1 (%2) values (%3)")
                                              .arg(table, assignments.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", ")));
        } else {
            for (QString& assignment : assignments)
                assignment += QStringLiteral(" = ?");
            key = primaryKey(status, transaction, write.table);
            QStringList conditions;
            // Only columns of the written table count. With a key, only the key columns form the
            // where clause; without a key, every non-BLOB column does.
            for (std::size_t i = 0; i < write.columns.size(); ++i) {
                const ColumnInfo& column = write.columns[i];
                if (column.relation != write.table || (key.isEmpty() && column.blob) ||
                    (!key.isEmpty() && !key.contains(column.origin)))
                    continue;
                if (isNull(write.original[i])) {
                    // A null read value needs "is null", since "= ?" never matches null.
                    conditions.append(quoted(column.origin) + QStringLiteral(" is null"));
                } else {
                    conditions.append(quoted(column.origin) + QStringLiteral(" = ?"));
                    // Bound after the set values, matching the order of the marks in the update
                    // text.
                    bound.push_back({write.original[i], column, subjectFor(column)});
                }
            }
            // Every key column must be in the result. For a key (A, B) with only A read, there is
            // one condition against two key columns, and the write is refused.
            if (!key.isEmpty() && conditions.size() != key.size())
                throw pdv::Error(
                    QStringLiteral("A linha de %1 não pode ser identificada: a consulta não traz "
                                   "todas as colunas da chave primária (%2)")
                        .arg(write.table, key.join(QStringLiteral(", "))));
            if (conditions.isEmpty())
                throw pdv::Error(
                    QStringLiteral(
                        "A linha de %1 não pode ser identificada: a consulta não traz colunas da tabela")
                        .arg(write.table));
            sql = QStringLiteral("update %1 set %2 where %3")
                      .arg(table, assignments.join(QStringLiteral(", ")),
                           conditions.join(QStringLiteral(" and ")));
        }

        const QByteArray text = sql.toUtf8();
        fb::Statement prepared(m_master, m_attachment->prepare(status, transaction, unsigned(text.size()),
                                                               text.constData(), SQL_DIALECT_V6, 0));
        fb::InputMessage input(context, bound);
        ++m_statements;
        prepared->execute(status, transaction, input.metadata(), input.buffer(), nullptr, nullptr);
        if (!write.insert) {
            // Exactly one row must change. Without a key, 0 means the row read no longer exists
            // with those values, and more than 1 means several rows share them. With a key,
            // anything but 1 means the row is gone. In a transaction of its own, the throw ends it
            // without a commit.
            const ISC_UINT64 changed = prepared->getAffectedRecords(status);
            if (changed != 1 && key.isEmpty())
                throw pdv::Error(changed == 0
                                     ? QStringLiteral("A tabela %1 não tem chave primária e nenhuma linha "
                                                      "tem mais os valores lidos; nada foi gravado")
                                           .arg(write.table)
                                     : QStringLiteral("A tabela %1 não tem chave primária e %2 linhas têm "
                                                      "os valores lidos; nada foi gravado")
                                           .arg(write.table)
                                           .arg(changed));
            if (changed != 1)
                throw pdv::Error(
                    QStringLiteral("A linha lida de %1 não existe mais; nada foi gravado").arg(write.table));
        }
        // Set only after the write succeeded. It sends the next commit, whether of this call's
        // transaction or the shared one, through commitgate.
        m_wrote = true;
        // The value is unused; inTransaction needs the body to return something.
        return 0;
    });
}

} // namespace db
