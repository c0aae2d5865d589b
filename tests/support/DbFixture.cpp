/*
 * Test helpers for a Firebird database file: pointing a Connection at it, reading values and whole
 * tables back as isql command output through FirebirdTestDb::run, ending an attachment through the
 * monitoring tables, and holding a transaction open from a second attachment. HeldTransaction uses
 * the Firebird client API directly. Its State owns the attachment and transaction and, when
 * destroyed, rolls back and detaches, so whatever the held statement locked stays locked exactly
 * as long as the object lives.
 */
#include "support/DbFixture.h"

#include "platform/db/Connection.h"
#include "support/FirebirdTestDb.h"

#include <firebird/Interface.h>

#include <QRegularExpression>
#include <stdexcept>

namespace DbFixture {

void useDatabase(db::Connection& connection, const QString& path)
{
    connection.clearParams();
    for (const auto& [name, value] : FirebirdTestDb::profile(path))
        connection.setParam(name, value);
}

QStringList isqlValues(const QString& path, const QString& select)
{
    const QString output = FirebirdTestDb::run(path, QStringLiteral("set list on;\n%1;\n").arg(select));
    QStringList values;
    // With set list on, each column prints as its name, two or more spaces, then the value; only
    // columns aliased V are captured, so "V      42" gives "42".
    static const QRegularExpression line(QStringLiteral("^V {2,}(.*)$"), QRegularExpression::MultilineOption);
    auto it = line.globalMatch(output);
    while (it.hasNext())
        values.append(it.next().captured(1));
    return values;
}

QString isqlValue(const QString& path, const QString& select)
{
    const QStringList values = isqlValues(path, select);
    // Zero rows and several rows both fail, so a test cannot mistake a missing row for an empty
    // value.
    if (values.size() != 1)
        throw std::runtime_error(("expected one value from: " + select).toStdString());
    return values.front();
}

QString storedHex(const QString& path, const QString& table, const QString& column, const QString& where)
{
    // Casting to octets makes isql print the stored bytes as hex, so the test sees the exact
    // encoding rather than converted text.
    return isqlValue(
        path, QStringLiteral("select cast(%1 as varchar(8000) character set octets) as v from %2 where %3")
                  .arg(column, table, where));
}

QString dump(const QString& path, const QString& table)
{
    return FirebirdTestDb::run(
        path, QStringLiteral("set list on;\nset blob all;\nselect * from %1 order by 1;\n").arg(table));
}

void killAttachment(const QString& path, qint64 attachmentId)
{
    FirebirdTestDb::run(
        path, QStringLiteral("delete from mon$attachments where mon$attachment_id = %1;").arg(attachmentId));
}

struct HeldTransaction::State
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IStatus* status = master->getStatus();
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;

    // Rollback runs before detach because the transaction must end before its attachment goes;
    // CheckStatusWrapper keeps errors here from throwing out of a destructor.
    ~State()
    {
        Firebird::CheckStatusWrapper check(status);
        if (transaction)
            transaction->rollback(&check);
        if (attachment)
            attachment->detach(&check);
        status->dispose();
    }
};

HeldTransaction::HeldTransaction(const QString& path, const QString& sql) : m_state(std::make_unique<State>())
{
    Firebird::ThrowStatusWrapper status(m_state->status);
    Firebird::IUtil* util = m_state->master->getUtilInterface();
    try {
        Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        // The password is the last parameter of the test profile.
        const QByteArray password = FirebirdTestDb::profile(path).last().second.toUtf8();
        dpb->insertString(&status, isc_dpb_password, password.constData());
        Firebird::IProvider* provider = m_state->master->getDispatcher();
        const QByteArray target = ("localhost:" + path).toUtf8();
        m_state->attachment = provider->attachDatabase(
            &status, target.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        provider->release();
        dpb->dispose();
        m_state->transaction = m_state->attachment->startTransaction(&status, 0, nullptr);
        const QByteArray text = sql.toUtf8();
        m_state->attachment->execute(&status, m_state->transaction, unsigned(text.size()), text.constData(),
                                     SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    } catch (const Firebird::FbException& e) {
        char message[1024];
        util->formatStatus(message, sizeof message, e.getStatus());
        throw std::runtime_error(message);
    }
}

HeldTransaction::~HeldTransaction() = default;

} // namespace DbFixture
