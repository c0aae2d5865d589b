/*
 * Runs the program without its window: exportar, comparar and importar a settings file, --help and
 * --version. It also decides whether the arguments are a command line at all and whether the
 * window can be shown. runCommandLine hands "conferir" to the check command first; otherwise parse
 * builds an Invocation and one of runExport, runCompare or runImport reaches the terminal database
 * through Terminal. Errors from parsing or running are thrown, caught once in runCommandLine and
 * printed on the standard error with exit 2; results go to the standard output, which is flushed
 * and checked for write errors at the end.
 */
#include "app/Commands.h"

#include "app/CheckCommand.h"
#include "app/Version.h"
#include "platform/app/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/BackupCopies.h"
#include "store/ConnectionChain.h"
#include "store/PrivateFile.h"
#include "store/SettingsFile.h"
#include "store/SettingsImport.h"
#include "store/SettingsRow.h"
#include "store/SettingsSave.h"

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// Printed for --help by these commands and by "conferir", which receives it from runCommandLine.
const QString kHelp = QStringLiteral(
    "Uso: pdvconfig [COMANDO ARQUIVO] [--servidor HOST]\n"
    "     pdvconfig conferir [--json] [--sem-rede] [--certificados PASTA] [--servidor HOST]\n"
    "\n"
    "Sem comando, abre a janela de configuração do terminal.\n"
    "\n"
    "Comandos (sem janela; não precisam de tela gráfica):\n"
    "  exportar ARQUIVO   grava os parâmetros do terminal em ARQUIVO (\"-\" = saída padrão)\n"
    "  comparar ARQUIVO   lista as colunas em que o banco difere de ARQUIVO, uma por linha:\n"
    "                     COLUNA: valor no banco → valor do arquivo\n"
    "  importar ARQUIVO   grava no banco as colunas de ARQUIVO, depois de guardar uma cópia\n"
    "                     do que havia; lista o que mudou, COLUNA: antes → depois\n"
    "  Em comparar e importar, \"-\" lê o arquivo da entrada padrão.\n"
    "  conferir           confere os parâmetros gravados neste terminal: certificado digital,\n"
    "                     CSC, pastas, portas, emitente, retaguarda; como um plugin de\n"
    "                     monitoração (Nagios, Icinga, Zabbix, NRPE): a primeira linha é\n"
    "                     \"PDVCONFIG OK|WARNING|CRITICAL|UNKNOWN - resumo | desempenho\",\n"
    "                     seguida de um achado por linha (COLUNA (rótulo): mensagem)\n"
    "\n"
    "Opções:\n"
    "  --servidor HOST    procura o banco do terminal em HOST em vez de localhost\n"
    "  --json             (conferir) um objeto JSON: {\"estado\", \"achados\": [{\"coluna\",\n"
    "                     \"rotulo\", \"gravidade\": critico|aviso|nao_conferido, \"mensagem\"}]}\n"
    "  --sem-rede         (conferir) não tenta conectar ao servidor da retaguarda\n"
    "  --certificados PASTA  (conferir) o repositório NSS dos certificados; sem a opção, o\n"
    "                     mesmo do seletor de certificados (~/.pki/nssdb)\n"
    "  --help             mostra esta ajuda\n"
    "  --version          mostra a versão\n"
    "\n"
    "Códigos de saída: 0 sucesso; 1 comparar encontrou diferenças; 2 erro (nada foi gravado).\n"
    "Em conferir: 0 OK; 1 WARNING (avisos); 2 CRITICAL (o terminal não vende como deveria);\n"
    "3 UNKNOWN (não foi possível conferir: sem banco, sem linha de parâmetros).\n"
    "\n"
    "Antes de cada gravação (importar, ou Salvar na janela), a linha de parâmetros como estava\n"
    "é guardada em $XDG_DATA_HOME/pdvconfig/copias (~/.local/share/pdvconfig/copias); importar\n"
    "uma dessas cópias desfaz a gravação. Os arquivos guardam o token do CSC: trate-os como\n"
    "uma senha.\n");

// Export is only the default; parse sets the command or throws, unless help or version ends it
// first.
enum class Command { Export, Compare, Import };

struct Invocation
{
    bool help = false;
    bool version = false;
    Command command = Command::Export;
    QString file;
    QString server = QStringLiteral("localhost");
};

// The thrown pdv::Error ends up on the standard error with exit 2 through runCommandLine.
[[noreturn]] void usageError(const QString& message)
{
    throw pdv::Error(message + QStringLiteral(" Veja pdvconfig --help."));
}

// "-" stays positional, meaning the standard input or output as ARQUIVO. "--" ends the options, so
// ["importar", "--", "-x.json"] names the file "-x.json"; a "--" after that one is itself
// positional.
Invocation parse(const QStringList& arguments)
{
    Invocation invocation;
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(u'-')) {
            positional << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            invocation.help = true;
        } else if (argument == QLatin1String("--version")) {
            invocation.version = true;
        } else if (argument == QLatin1String("--servidor")) {
            if (++i == arguments.size())
                usageError(QStringLiteral("Falta o nome do servidor depois de --servidor."));
            invocation.server = arguments[i];
        } else if (argument.startsWith(QLatin1String("--servidor="))) {
            // Eleven is the length of "--servidor=": "--servidor=caixa2" gives "caixa2".
            invocation.server = argument.mid(11);
        } else {
            usageError(QStringLiteral("Opção desconhecida: %1.").arg(argument));
        }
    }
    // Help and version skip every other check, so "pdvconfig --help anything" still prints the
    // help.
    if (invocation.help || invocation.version)
        return invocation;
    if (invocation.server.trimmed().isEmpty())
        usageError(QStringLiteral("O nome do servidor está vazio."));
    // positional[0] is the command word and positional[1] the file, so exactly two positional
    // arguments are allowed.
    if (positional.isEmpty())
        usageError(QStringLiteral("Falta o comando."));
    const QString& command = positional[0];
    if (command == QLatin1String("exportar"))
        invocation.command = Command::Export;
    else if (command == QLatin1String("comparar"))
        invocation.command = Command::Compare;
    else if (command == QLatin1String("importar"))
        invocation.command = Command::Import;
    else
        usageError(QStringLiteral("Comando desconhecido: %1.").arg(command));
    if (positional.size() < 2)
        usageError(QStringLiteral("Falta o ARQUIVO depois de %1.").arg(command));
    if (positional.size() > 2)
        usageError(QStringLiteral("Argumento a mais: %1.").arg(positional[2]));
    invocation.file = positional[1];
    return invocation;
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// "-" reads the whole standard input through a QFile over the given stream; any other path is read
// as a file.
QByteArray readInput(const QString& path, std::FILE* in)
{
    if (path == QLatin1String("-")) {
        QFile input;
        if (!input.open(in, QIODevice::ReadOnly))
            throw pdv::Error(QStringLiteral("Não foi possível ler a entrada padrão."));
        return input.readAll();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // errno is saved right after the failed open, before file.exists() makes a system call of
        // its own. A missing file gets its own message instead of the system text.
        const int error = errno;
        throw pdv::Error(QStringLiteral("Não foi possível ler %1: %2.")
                             .arg(path, file.exists() ? store::systemErrorText(error)
                                                      : QStringLiteral("o arquivo não existe")));
    }
    return file.readAll();
}

// The terminal database, reached by the window's own chain.
class Terminal
{
public:
    // Connects with the same chain and profiles as the window, starting from SqlServerMode; the
    // callback keeps the mode actually reached. m_connection is declared before m_row, so it is
    // built before the query and destroyed after it.
    Terminal(const CommandSetup& setup, const QString& server)
        : m_connection(QStringLiteral("Conec"), setup.drivers),
          m_row(m_connection, QStringLiteral("qr_config"))
    {
        store::connectTerminal(m_connection, store::SqlServerMode, store::onServer(setup.profiles, server),
                               [this](store::ConnectionMode mode) { m_mode = mode; });
    }
    store::ConnectionMode mode() const { return m_mode; }
    db::Query& row() { return m_row; }
    // The description of where the row came from, derived from the mode reached and the open
    // connection.
    store::FileOrigin origin() const { return store::originOf(m_mode, m_connection); }

private:
    db::Connection m_connection;
    db::Query m_row;
    store::ConnectionMode m_mode = store::SqlServerMode;
};

// Secret columns show only whether they hold a value, null or "(secreto)", never the value itself;
// other columns are shown as JSON literals.
QString shown(const QString& column, const db::Value& value)
{
    if (store::isSecretColumn(column))
        return db::isNull(value) ? QStringLiteral("null") : QStringLiteral("(secreto)");
    return QString::fromUtf8(store::jsonLiteral(value));
}

// One "COLUNA: antes → depois" line per change, in the order given; an empty list prints nothing.
void printChanges(std::FILE* out, const std::vector<store::ColumnChange>& changes)
{
    for (const store::ColumnChange& change : changes)
        print(out,
              QStringLiteral("%1: %2 → %3\n")
                  .arg(change.name, shown(change.name, change.before), shown(change.name, change.after)));
}

// Reads the one settings row with the statement for the mode reached; an empty table is an error
// before anything is written.
int runExport(const Invocation& invocation, const CommandSetup& setup)
{
    Terminal terminal(setup, invocation.server);
    db::Query& row = terminal.row();
    row.setSql(store::settingsRowStatement(terminal.mode()));
    row.open();
    const store::SettingsRow stored = store::SettingsRow::fromQuery(row);
    row.close();
    if (!stored.hasRow())
        throw pdv::Error(QStringLiteral("A tabela PARAMETROS não tem nenhuma linha: não há o que exportar."));
    const QByteArray contents =
        store::writeSettingsFile(stored, terminal.origin(), QDateTime::currentDateTime());
    // With "-" the file's bytes go to the standard output with no confirmation line, so the output
    // is exactly the file.
    if (invocation.file == QLatin1String("-")) {
        std::fwrite(contents.constData(), 1, size_t(contents.size()), setup.out);
        return ExitSuccess;
    }
    store::writePrivateFile(invocation.file, contents);
    print(setup.out, QStringLiteral("Parâmetros exportados para %1.\n").arg(invocation.file));
    return ExitSuccess;
}

// The file is read and parsed before connecting, so a missing or malformed file fails without
// reaching the database. Differences exit 1, not 0.
int runCompare(const Invocation& invocation, const CommandSetup& setup)
{
    const store::SettingsFile file = store::readSettingsFile(readInput(invocation.file, setup.in));
    Terminal terminal(setup, invocation.server);
    const std::vector<store::ColumnChange> changes =
        store::compareSettings(terminal.row(), terminal.mode(), file);
    if (changes.empty()) {
        print(setup.out, QStringLiteral("Nenhuma diferença: o banco tem os valores do arquivo.\n"));
        return ExitSuccess;
    }
    printChanges(setup.out, changes);
    return ExitDifferences;
}

// As in compare, the file is parsed before connecting. The folder for the copy comes from the
// setup, or the default folder when the setup leaves it empty.
int runImport(const Invocation& invocation, const CommandSetup& setup)
{
    const store::SettingsFile file = store::readSettingsFile(readInput(invocation.file, setup.in));
    Terminal terminal(setup, invocation.server);
    const QString folder = setup.copiesFolder.isEmpty() ? store::copiesFolder() : setup.copiesFolder;
    QString copy;
    const store::ImportResult result =
        store::importSettings(terminal.row(), terminal.mode(), file, [&](const store::SettingsRow& stored) {
            const QDateTime now = QDateTime::currentDateTime();
            copy = store::keepCopy(store::writeSettingsFile(stored, terminal.origin(), now), folder, now);
        });
    // A new row and an unchanged row each get their own line; the changes are listed in both the
    // inserted and the changed case.
    if (result.inserted)
        print(setup.out, QStringLiteral("A tabela PARAMETROS estava vazia: uma linha nova foi criada.\n"));
    else if (result.changes.empty())
        print(setup.out, QStringLiteral("Nada a gravar: o banco já tem os valores do arquivo.\n"));
    printChanges(setup.out, result.changes);
    if (!copy.isEmpty())
        print(setup.out, QStringLiteral("Cópia do que havia antes: %1\n").arg(copy));
    return ExitSuccess;
}

} // namespace

// Skips argv[0], the program's name, and decodes each argument with the local 8-bit encoding.
QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// No arguments opens the window. A first word without a dash, any "--" option, "-h" or "-" is a
// command line, while other single-dash words belong to the toolkit: "-platform offscreen" gives
// false, "--servidor x" gives true.
bool isCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    return !first.startsWith(u'-') || first.startsWith(QLatin1String("--")) || first == QLatin1String("-h") ||
           first == QLatin1String("-");
}

int runCommandLine(const QStringList& arguments, const CommandSetup& setup)
{
    // "conferir" has its own parser, exit codes 0 to 3 and error output, so it is routed away
    // before parse could reject its options.
    if (isCheckCommand(arguments))
        return runCheckCommand(arguments, setup, kHelp);
    try {
        const Invocation invocation = parse(arguments);
        if (invocation.help) {
            print(setup.out, kHelp);
            return ExitSuccess;
        }
        if (invocation.version) {
            print(setup.out, QStringLiteral("pdvconfig %1\n").arg(QLatin1String(PDVCONFIG_VERSION)));
            return ExitSuccess;
        }
        // ExitError stays only if no case of the switch matched.
        int exit = ExitError;
        switch (invocation.command) {
        case Command::Export:
            exit = runExport(invocation, setup);
            break;
        case Command::Compare:
            exit = runCompare(invocation, setup);
            break;
        case Command::Import:
            exit = runImport(invocation, setup);
            break;
        }
        // Help and version return before this check; every command's output is flushed here so a
        // write failure, such as a full disk or a closed pipe, becomes exit 2.
        std::fflush(setup.out);
        if (std::ferror(setup.out)) {
            print(setup.err, QStringLiteral("pdvconfig: não foi possível escrever a saída.\n"));
            return ExitError;
        }
        return exit;
    } catch (const pdv::Error& e) {
        print(setup.err, QStringLiteral("pdvconfig: %1\n").arg(e.message()));
    } catch (const std::exception& e) {
        print(setup.err, QStringLiteral("pdvconfig: %1\n").arg(QString::fromUtf8(e.what())));
    }
    return ExitError;
}

// Any non-empty DISPLAY or WAYLAND_DISPLAY is enough. Otherwise the platform comes from
// QT_QPA_PLATFORM, replaced by the argument after "-platform" when one is given.
bool canShowWindow(const QStringList& arguments, const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return true;
    QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const qsizetype option = arguments.indexOf(QStringLiteral("-platform"));
    if (option >= 0 && option + 1 < arguments.size())
        platform = arguments[option + 1];
    // The toolkit's platforms that draw without a display server.
    static const QStringList displayless = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                            QStringLiteral("minimalegl"),  QStringLiteral("vnc"),
                                            QStringLiteral("eglfs"),       QStringLiteral("linuxfb"),
                                            QStringLiteral("vkkhrdisplay")};
    // The platform value may list several choices separated by ';', each with options after ':':
    // "xcb;offscreen:fontengine=freetype" yields "xcb" and "offscreen", and "offscreen" matches.
    for (const QString& candidate : platform.split(u';', Qt::SkipEmptyParts)) {
        if (displayless.contains(candidate.section(u':', 0, 0).trimmed()))
            return true;
    }
    return false;
}

// sigabbrev_np gives the name without the "SIG" prefix, or null for a number it does not know,
// shown as "?": SIGINT gives "SIGINT".
QString interruptedMessage(int signal)
{
    const char* name = sigabbrev_np(signal);
    return QStringLiteral("pdvconfig: interrompido pelo sinal SIG%1; uma gravação que não chegou a ser "
                          "confirmada não ficou no banco.")
        .arg(QString::fromLatin1(name ? name : "?"));
}

// Points to the commands that need no display.
QString noDisplayMessage()
{
    return QStringLiteral("pdvconfig: a janela de configuração precisa de uma tela gráfica (DISPLAY ou "
                          "WAYLAND_DISPLAY), e não há nenhuma; sem tela, use os comandos exportar, comparar "
                          "e importar (pdvconfig --help).");
}
