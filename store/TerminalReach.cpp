/*
 * Opens the terminal database by trying connection profiles in turn: the named SQL Server
 * instance, then SQL Server Express, then Firebird, skipping or stopping as the mode choice says.
 * Each try clears the connection's parameters and loads its own profile, so one stage's settings
 * never carry into the next. Each failure adds a line to a list of attempts. When the last allowed
 * stage fails, the connection is closed and one error carries that list, Firebird hints when
 * Firebird was tried, and the client's last message.
 */
#include "store/TerminalReach.h"

#include "core/Error.h"
#include "platform/db/Connection.h"

namespace store {

namespace {

// The port Firebird's server listens on unless the profile's server says
// otherwise ("host/3051").
constexpr int kFirebirdPort = 3050;

// Keys match regardless of letter case, and the first match wins; a missing key gives empty text,
// which then shows empty in messages.
QString param(const Profile& profile, const char* name)
{
    for (const auto& [key, value] : profile) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void setProfile(db::Connection& connection, const Profile& profile)
{
    // Closing before clearing means the next open uses only this profile's parameters.
    connection.close();
    connection.clearParams();
    for (const auto& [name, value] : profile)
        connection.setParam(name, value);
}

ReachedDatabase reachedBy(ConnectionMode mode, const Profile& profile)
{
    return {mode, param(profile, "Server"), param(profile, "Database")};
}

// The client's text on one line, for a list of stages.
QString oneLine(const QString& text)
{
    QString line = text.simplified();
    // Trailing full stops are dropped because the text is put in parentheses followed by a stop;
    // "Login failed.." becomes "Login failed".
    while (line.endsWith(u'.'))
        line.chop(1);
    return line;
}

} // namespace

QString describeDatabase(const ReachedDatabase& reached)
{
    if (reached.mode == FirebirdMode) {
        // A server already written as host/port is shown as is; otherwise the default port is
        // added, so "localhost" gives "localhost (porta 3050)".
        const QString server = reached.server.contains(u'/')
                                   ? reached.server
                                   : QStringLiteral("%1 (porta %2)").arg(reached.server).arg(kFirebirdPort);
        return QStringLiteral("Firebird em %1, banco %2").arg(server, reached.database);
    }
    return QStringLiteral("SQL Server %1, banco %2").arg(reached.server, reached.database);
}

QStringList firebirdHints(const Profile& firebird)
{
    const QString server = param(firebird, "Server");
    const QString database = param(firebird, "Database");
    return {
        QStringLiteral("Causas comuns no Firebird:"),
        QStringLiteral("- o servidor Firebird não está rodando em %1, ou não escuta a porta %2;")
            .arg(server)
            .arg(kFirebirdPort),
        QStringLiteral("- o databases.conf do servidor (/etc/firebird/3.0/databases.conf no Debian) não tem "
                       "a linha de apelido \"%1 = /caminho/do/DATPDV.FDB\";")
            .arg(database),
        QStringLiteral("- a senha de SYSDBA no servidor não é a que o programa usa."),
    };
}

ReachedDatabase reachTerminal(db::Connection& connection, const ConnectionProfiles& profiles,
                              ModeChoice choice)
{
    QStringList tried;
    if (choice != ModeChoice::FirebirdOnly) {
        // Only the last SQL Server message is kept for the SqlServerOnly error; each stage's own
        // text is already in its line, flattened to one line.
        QString lastText;
        for (const Profile* profile : {&profiles.namedInstance, &profiles.express}) {
            const ReachedDatabase stage = reachedBy(SqlServerMode, *profile);
            try {
                setProfile(connection, *profile);
                connection.open();
                return stage;
            } catch (const std::exception& e) {
                lastText = QString::fromUtf8(e.what());
                tried << QStringLiteral("- %1: não respondeu (%2).")
                             .arg(describeDatabase(stage), oneLine(lastText));
            }
        }
        if (choice == ModeChoice::SqlServerOnly) {
            connection.close();
            throw pdv::Error(
                QStringLiteral("Nenhum banco do terminal respondeu (modo sqlserver). Tentativas:\n") +
                tried.join(u'\n') + u'\n' + lastText);
        }
    }
    // Reached under Chain after both SQL Server stages failed, or directly under FirebirdOnly.
    const ReachedDatabase stage = reachedBy(FirebirdMode, profiles.firebird);
    try {
        setProfile(connection, profiles.firebird);
        connection.open();
        return stage;
    } catch (const std::exception& e) {
        connection.close();
        const QString text = QString::fromUtf8(e.what());
        tried << QStringLiteral("- %1: não respondeu (o texto do cliente está abaixo).")
                     .arg(describeDatabase(stage));
        throw pdv::Error(QStringLiteral("Nenhum banco do terminal respondeu. Tentativas:\n") +
                         tried.join(u'\n') + u'\n' + firebirdHints(profiles.firebird).join(u'\n') + u'\n' +
                         text);
    }
}

} // namespace store
