/*
 * Drives the local Firebird server through isql-fb and gfix child processes to create, fill,
 * inspect and restrict test databases, and builds connection profiles that point at them. All SQL
 * goes through runScript. It writes the script to a temporary file and runs isql-fb with -bail, so
 * the first error stops the run. Any failure becomes a std::runtime_error carrying the output.
 * Folders come from environment variables with built-in fallbacks, and every statement runs as
 * SYSDBA.
 */
#include "support/FirebirdTestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <stdexcept>

namespace FirebirdTestDb {

namespace {

const char* const kPassword = "plumbtide";

// An unset variable and an empty one both give the fallback.
QString env(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString runScript(const QString& script)
{
    // The temporary file stays open and flushed while isql-fb reads it. It is removed when `file`
    // goes out of scope, after the process has finished.
    QTemporaryFile file;
    if (!file.open())
        throw std::runtime_error("cannot write a temporary SQL file");
    file.write(script.toUtf8());
    file.flush();
    QProcess isql;
    // Merging the channels puts error text into the same output that is searched below and quoted
    // in the exception.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-bail"),
                QStringLiteral("-i"), file.fileName()});
    // Throws after two minutes, so a hung isql-fb does not block the test.
    if (!isql.waitForFinished(120000))
        throw std::runtime_error("isql-fb did not finish");
    const QString output = QString::fromUtf8(isql.readAll());
    // A run counts as failed on an abnormal end, a non-zero exit code, or any "Statement failed"
    // text in the output.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 ||
        output.contains("Statement failed"))
        throw std::runtime_error(("isql-fb failed: " + output).toStdString());
    return output;
}

} // namespace

QString folder()
{
    return env("PDV_TEST_FBDIR", QStringLiteral("/var/lib/firebird/3.0/data/pdvconfig-tests"));
}

QString sqlFile(const QString& name)
{
    QFile file(env("PDV_TEST_SQLDIR", QStringLiteral(PDV_TEST_SQLDIR_DEFAULT)) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file.fileName()).toStdString());
    return QString::fromUtf8(file.readAll());
}

QString create(const QString& name, const QString& sql, const QString& charset)
{
    return createFile(folder() + u'/' + name + QStringLiteral(".fdb"), sql, charset);
}

QString createFile(const QString& path, const QString& sql, const QString& charset)
{
    // Removing the file directly works only when this process may delete it. When the file
    // remains, it is dropped through the server instead.
    QFile::remove(path);
    if (QFile::exists(path))
        runScript(QStringLiteral("connect 'localhost:%1' user 'SYSDBA' password '%2';\ndrop database;\n")
                      .arg(path, kPassword));
    // The multi-argument arg() fills all four placeholders in one pass, so a '%' inside the
    // caller's SQL is not read as a placeholder. The final commit keeps that SQL's work.
    runScript(QStringLiteral(
                  "create database 'localhost:%1' user 'SYSDBA' password '%2' default character set %3;\n"
                  "%4\ncommit;\n")
                  .arg(path, kPassword, charset, sql));
    return path;
}

QString run(const QString& path, const QString& sql)
{
    return runScript(QStringLiteral("connect 'localhost:%1' user 'SYSDBA' password '%2';\n%3\ncommit;\n")
                         .arg(path, kPassword, sql));
}

// "-force 0" does not wait for other attachments to leave. Throws with gfix's output when it fails
// or runs longer than a minute.
void shutDownToOneAttachment(const QString& path)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-shut"), QStringLiteral("single"), QStringLiteral("-force"),
                QStringLiteral("0"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), QString::fromLatin1(kPassword),
                QStringLiteral("localhost:") + path});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        throw std::runtime_error(("gfix failed: " + QString::fromUtf8(gfix.readAll())).toStdString());
}

store::Profile profile(const QString& path)
{
    using P = QPair<QString, QString>;
    return {P("DriverID", "FB"), P("Server", "localhost"), P("Database", path), P("User_Name", "SYSDBA"),
            P("Password", kPassword)};
}

store::ConnectionProfiles chainTo(const QString& path)
{
    store::ConnectionProfiles profiles = store::defaultProfiles();
    // An empty path aims the Firebird stage at a file in the test folder that does not exist, so
    // that stage fails too.
    profiles.firebird = profile(path.isEmpty() ? folder() + QStringLiteral("/does-not-exist.fdb") : path);
    return profiles;
}

int runningStatementsOn(const QString& path, const QString& table)
{
    // Counts statements in MON$STATEMENTS that are running (state 1), belong to another attachment
    // and name the table. The match ignores case because both sides are upper-cased. The
    // 'running=' prefix marks the number in isql-fb's output.
    const QString out =
        run(path, QStringLiteral("select 'running=' || count(*) from MON$STATEMENTS "
                                 "where MON$STATE = 1 and MON$ATTACHMENT_ID <> current_connection "
                                 "and upper(MON$SQL_TEXT) containing '%1';")
                      .arg(table.toUpper()));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("running=(\\d+)")).match(out);
    // Returns -1 when the output holds no 'running=' number.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString terminalDatabaseFile()
{
    return folder() + QStringLiteral("/DATPDV.FDB");
}

} // namespace FirebirdTestDb
