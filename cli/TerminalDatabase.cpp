/*
 * Builds the terminal database a command works on from --servidor and --modo. modeChoice and
 * profilesFor turn the options into a mode choice and connection profiles. The constructor reaches
 * the database with them and may name it on standard error. storedRow reads the settings row with
 * the statement for the reached mode, and origin labels that database for a file.
 */
#include "cli/TerminalDatabase.h"

#include "cli/Context.h"
#include "core/Error.h"
#include "store/SettingsSave.h"

namespace cli {

namespace {

const QString kServer = QStringLiteral("--servidor");
const QString kMode = QStringLiteral("--modo");

store::ModeChoice modeChoice(const Invocation& invocation)
{
    // Without --modo, the whole chain of modes is tried.
    if (!invocation.has(kMode))
        return store::ModeChoice::Chain;
    const QString mode = invocation.value(kMode);
    // Case does not matter, so "SQLServer" also matches; any other word stops the command with an
    // error.
    if (mode.compare(QLatin1String("firebird"), Qt::CaseInsensitive) == 0)
        return store::ModeChoice::FirebirdOnly;
    if (mode.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) == 0)
        return store::ModeChoice::SqlServerOnly;
    throw pdv::Error(
        QStringLiteral("Modo desconhecido: %1; use firebird ou sqlserver. Veja pdvconfig --help.").arg(mode));
}

store::ConnectionProfiles profilesFor(const Invocation& invocation, const CommandSetup& setup)
{
    // Defaults to localhost; a value of only spaces is refused rather than passed on as a host
    // name.
    const QString server = invocation.value(kServer, QStringLiteral("localhost"));
    if (server.trimmed().isEmpty())
        throw pdv::Error(QStringLiteral("O nome do servidor está vazio. Veja pdvconfig --help."));
    return store::onServer(setup.profiles, server);
}

} // namespace

std::vector<Option> databaseOptions()
{
    return {
        {kServer, QStringLiteral("HOST"),
         QStringLiteral("procura o banco do terminal em HOST em vez de localhost")},
        {kMode, QStringLiteral("MODO"),
         QStringLiteral("firebird ou sqlserver: só esse modo, sem a cadeia da janela")},
    };
}

// The members are built in declaration order, so m_connection exists before m_row is bound to it.
TerminalDatabase::TerminalDatabase(const Invocation& invocation, Context& context, Announce announce)
    : m_connection(QStringLiteral("Conec"), context.setup.drivers),
      m_row(m_connection, QStringLiteral("qr_config"))
{
    const store::ModeChoice choice = modeChoice(invocation);
    m_reached = store::reachTerminal(m_connection, profilesFor(invocation, context.setup), choice);
    if (announce == Announce::Quietly)
        return;
    context.err.print(
        QStringLiteral("pdvconfig: banco do terminal: %1\n").arg(store::describeDatabase(m_reached)));
    // Flushed at once, so the line comes before anything the command prints, even when both
    // streams go to one place.
    context.err.flush();
}

store::SettingsRow TerminalDatabase::storedRow(const QString& verb)
{
    // The statement is set again on each call, from the mode that was reached.
    m_row.setSql(store::settingsRowStatement(mode()));
    m_row.open();
    store::SettingsRow stored = store::SettingsRow::fromQuery(m_row);
    // Closed before the empty check, so the query is not left open when the error is raised.
    m_row.close();
    if (!stored.hasRow())
        throw pdv::Error(
            QStringLiteral("A tabela PARAMETROS não tem nenhuma linha: não há o que %1.").arg(verb));
    return stored;
}

store::FileOrigin TerminalDatabase::origin() const
{
    // Only two labels: any mode other than Firebird is called SQL Server.
    return {m_reached.mode == store::FirebirdMode ? QStringLiteral("Firebird") : QStringLiteral("SQL Server"),
            m_reached.server, m_reached.database};
}

} // namespace cli
