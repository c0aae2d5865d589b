#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Another program holding an uncommitted change of the settings row: an isql
// session that stays in its transaction until release(), in a process of its
// own so that it can hold the row while the program under test waits for it.
class RowLock
{
public:
    explicit RowLock(const QString& path)
    {
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start(QStringLiteral("isql-fb"),
                     {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8")});
        m_isql.write(QStringLiteral("connect 'localhost:%1' user 'SYSDBA' password 'plumbtide';\n"
                                    "update parametros set OBSERVACAO = 'em uso pelo caixa';\n"
                                    "select 'linha-travada' from rdb$database;\n")
                         .arg(path)
                         .toUtf8());
    }
    ~RowLock() { release(); }

    bool waitHeld()
    {
        while (!m_output.contains("linha-travada")) {
            if (!m_isql.waitForReadyRead(30000))
                return false;
            m_output += m_isql.readAll();
        }
        return true;
    }
    void release()
    {
        if (m_isql.state() == QProcess::NotRunning)
            return;
        m_isql.write("rollback;\nquit;\n");
        m_isql.closeWriteChannel();
        m_isql.waitForFinished(30000);
    }

private:
    QProcess m_isql;
    QByteArray m_output;
};
