// The parser is our own, not QCommandLineParser, because the program's command
// line is a table of commands, each with options of its own, and Qt's parser
// knows one flat set of options:
// - an option valid for one command is refused for another, naming both
//   ("A opção --json não vale para exportar."), which needs the command before
//   the options are judged, wherever they stand;
// - every refusal is the program's own Portuguese ending in "Veja pdvconfig
//   --help.", and a command may report it its own way (conferir answers
//   UNKNOWN, as a monitoring plugin must), where Qt's texts are its own;
// - an option given twice is refused, where Qt keeps both values;
// - "-" is a file name and a value may start with '-' ("--servidor -caixa");
// - the toolkit's own window options ("-platform xcb") must reach the window
//   untouched, so only the table's short options ("-t", "-h", "-V") are ours.
// Options go before or after the command name, in any order.
#include "cli/CommandLine.h"

#include "cli/CommandTable.h"
#include "cli/Interruption.h"
#include "cli/Version.h"
#include "core/Error.h"
#include "platform/db/CommitErrors.h"

namespace cli {

namespace {

const Option kHelpOption{
    QStringLiteral("--help"), {}, QStringLiteral("mostra esta ajuda"), false, QStringLiteral("-h")};
const Option kVersionOption{
    QStringLiteral("--version"), {}, QStringLiteral("mostra a versão"), false, QStringLiteral("-V")};

[[noreturn]] void usageError(const QString& message)
{
    throw pdv::Error(message + QStringLiteral(" Veja pdvconfig --help."));
}

// "a", "a e b", "a, b e c".
QString listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

const Option* findOption(const std::vector<Option>& options, const QString& name)
{
    for (const Option& option : options) {
        if (option.name == name || (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    }
    return nullptr;
}

// Before the command is named, an option is looked up in every command.
const Option* findAnyOption(const std::vector<Command>& table, const QString& name)
{
    for (const Command& command : table) {
        if (const Option* option = findOption(command.options, name))
            return option;
    }
    return nullptr;
}

bool sameOption(const std::vector<Option>& options, const Option& option)
{
    const Option* found = findOption(options, option.name);
    return found && found->help == option.help;
}

const Command* commandNamed(const std::vector<Command>& table, const QString& name)
{
    for (const Command& command : table) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString padded(const QString& left, qsizetype width)
{
    return left + QString(std::max<qsizetype>(width - left.size(), 1), u' ');
}

bool sameExits(const std::vector<ExitCode>& a, const std::vector<ExitCode>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].meaning != b[i].meaning)
            return false;
    }
    return true;
}

// The left column of a command's or an option's line.
QString entry(const QString& name, const QString& value)
{
    return QStringLiteral("  ") + (name + u' ' + value).trimmed();
}

// The left column of an option's line: "--tempo-limite N, -t N", "--help, -h".
QString optionEntry(const Option& option)
{
    const QString left = entry(option.name, option.valueName);
    if (option.shortName.isEmpty())
        return left;
    return left + QStringLiteral(", ") + (option.shortName + u' ' + option.valueName).trimmed();
}

// The command the arguments name, as the parser finds it, even when they are
// otherwise wrong.
const Command* commandNamedIn(const QStringList& arguments, const std::vector<Command>& table)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            return i + 1 < arguments.size() ? commandNamed(table, arguments[i + 1]) : nullptr;
        if (argument == QLatin1String("-") || !argument.startsWith(u'-'))
            return commandNamed(table, argument);
        const Option* option = findAnyOption(table, argument);
        if (option && !option->valueName.isEmpty())
            ++i;
    }
    return nullptr;
}

} // namespace

QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool isCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    // Any other single-dash word is the toolkit's, for the window ("-platform").
    return !first.startsWith(u'-') || first.startsWith(QLatin1String("--")) || first == QLatin1String("-") ||
           first == kHelpOption.shortName || first == kVersionOption.shortName ||
           findAnyOption(commandTable(), first);
}

Invocation parseCommandLine(const QStringList& arguments, const std::vector<Command>& table)
{
    Invocation invocation;
    QStringList positional;
    QStringList given; // in the order written, to check against the command
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(u'-')) {
            if (!invocation.command && positional.isEmpty()) {
                invocation.command = commandNamed(table, argument);
                if (!invocation.command)
                    usageError(QStringLiteral("Comando desconhecido: %1.").arg(argument));
            }
            positional << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == kHelpOption.name || argument == kHelpOption.shortName) {
            invocation.help = true;
            continue;
        }
        if (argument == kVersionOption.name || argument == kVersionOption.shortName) {
            invocation.version = true;
            continue;
        }
        const qsizetype equals = argument.startsWith(QLatin1String("--")) ? argument.indexOf(u'=') : -1;
        const QString written = equals > 0 ? argument.left(equals) : argument;
        const Option* option = invocation.command ? findOption(invocation.command->options, written)
                                                  : findAnyOption(table, written);
        const QString name = option ? option->name : written;
        if (!option) {
            if (invocation.command && findAnyOption(table, name))
                usageError(
                    QStringLiteral("A opção %1 não vale para %2.").arg(name, invocation.command->name));
            usageError(QStringLiteral("Opção desconhecida: %1.").arg(name));
        }
        if (invocation.options.contains(name) && !option->repeatable)
            usageError(QStringLiteral("A opção %1 aparece mais de uma vez.").arg(name));
        QString value;
        if (option->valueName.isEmpty()) {
            if (equals > 0)
                usageError(QStringLiteral("A opção %1 não leva valor.").arg(name));
        } else if (equals > 0) {
            value = argument.mid(equals + 1);
        } else {
            if (++i == arguments.size())
                usageError(QStringLiteral("Falta %1 depois de %2.").arg(option->valueName, name));
            value = arguments[i];
        }
        invocation.options.insert(name, value);
        if (option->repeatable)
            invocation.repeated[name] << value;
        given << name;
    }
    if (invocation.help || invocation.version)
        return invocation;
    if (!invocation.command)
        usageError(QStringLiteral("Falta o comando."));
    const Command& command = *invocation.command;
    for (const QString& name : given) {
        if (!findOption(command.options, name))
            usageError(QStringLiteral("A opção %1 não vale para %2.").arg(name, command.name));
    }
    const qsizetype wanted = command.argument.isEmpty() ? 1 : 2;
    if (positional.size() < wanted)
        usageError(QStringLiteral("Falta o %1 depois de %2.").arg(command.argument, command.name));
    if (positional.size() > wanted)
        usageError(QStringLiteral("Argumento a mais: %1.").arg(positional[wanted]));
    if (wanted == 2)
        invocation.argument = positional[1];
    return invocation;
}

QString helpText(const std::vector<Command>& table)
{
    // Every left column lines up on the widest entry.
    qsizetype width = 0;
    std::vector<Option> options; // each once, in the table's order
    for (const Command& command : table) {
        width = std::max(width, entry(command.name, command.argument).size());
        for (const Option& option : command.options) {
            // An option two commands take with two meanings gets a line each.
            if (!sameOption(options, option))
                options.push_back(option);
        }
    }
    for (const Option& option : options)
        width = std::max(width, optionEntry(option).size());
    width += 3;

    QString text = QStringLiteral("Uso: pdvconfig [COMANDO [ARGUMENTO]] [OPÇÕES]\n"
                                  "\n"
                                  "Sem comando, abre a janela de configuração do terminal.\n"
                                  "\n"
                                  "Comandos (sem janela; não precisam de tela gráfica):\n");
    for (const Command& command : table) {
        text += padded(entry(command.name, command.argument), width) + command.summary + u'\n';
        for (const QString& line : command.details)
            text += QString(width, u' ') + line + u'\n';
    }

    text += QStringLiteral("\nOpções dos comandos:\n");
    for (const Option& option : options) {
        QStringList takers;
        for (const Command& command : table) {
            if (sameOption(command.options, option))
                takers << command.name;
        }
        QString line = padded(optionEntry(option), width) + option.help;
        if (takers.size() < qsizetype(table.size()))
            line += QStringLiteral(" (só em %1)").arg(listed(takers));
        text += line + u'\n';
    }
    text += QStringLiteral("\nOpções gerais:\n");
    for (const Option& option : {kHelpOption, kVersionOption})
        text += padded(optionEntry(option), width) + option.help + u'\n';

    // Commands that share their exit codes share one list.
    std::vector<bool> done(table.size(), false);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (done[i])
            continue;
        QStringList names;
        for (std::size_t j = i; j < table.size(); ++j) {
            if (!done[j] && sameExits(table[i].exits, table[j].exits)) {
                done[j] = true;
                names << table[j].name;
            }
        }
        text += QStringLiteral("\nCódigos de saída de %1:\n").arg(listed(names));
        for (const ExitCode& exit : table[i].exits)
            text += QStringLiteral("  %1  %2\n").arg(exit.code).arg(exit.meaning);
    }
    text +=
        QStringLiteral("\nCódigos de saída sem comando (a janela):\n"
                       "  0  a janela fechou (salvando, cancelando, ou por um sinal)\n"
                       "  2  não há tela gráfica para a janela\n"
                       "  4  um sinal enquanto o banco não respondia à confirmação de Salvar: resultado\n"
                       "     incerto; a saída de erros diz onde ficou a cópia\n"
                       "\n"
                       "Antes de cada gravação (importar, ou Salvar na janela), a linha de parâmetros como "
                       "estava\n"
                       "é guardada em $XDG_DATA_HOME/pdvconfig/copias (~/.local/share/pdvconfig/copias); "
                       "importar\n"
                       "uma dessas cópias desfaz a gravação. Os arquivos guardam o token do CSC: trate-os "
                       "como\n"
                       "uma senha.\n");
    return text;
}

int runCommandLine(const QStringList& arguments, const CommandSetup& setup)
{
    Context context(setup);
    context.record.start();
    try {
        const Invocation invocation = parseCommandLine(arguments, commandTable());
        if (invocation.help || invocation.version) {
            context.out.print(invocation.help
                                  ? helpText(commandTable())
                                  : QStringLiteral("pdvconfig %1\n").arg(QLatin1String(PDVCONFIG_VERSION)));
            if (context.out.flush())
                return ExitSuccess;
            context.err.print(QStringLiteral("pdvconfig: não foi possível escrever a saída: %1.\n")
                                  .arg(context.out.failure()));
            return ExitError;
        }
        running::begin(*invocation.command, invocation, context);
        int exit = ExitError;
        try {
            exit = invocation.command->run(invocation, context);
        } catch (...) {
            running::end();
            throw;
        }
        running::end();
        if (context.out.flush())
            return exit;
        if (context.record.written()) {
            context.err.print(writtenButMessage(
                QStringLiteral("não foi possível escrever a saída: %1.").arg(context.out.failure()),
                context.record.copy()));
            return ExitWrittenButFailed;
        }
        context.err.print(
            QStringLiteral("pdvconfig: não foi possível escrever a saída: %1; nada foi gravado.\n")
                .arg(context.out.failure()));
        return ExitError;
    } catch (const db::CommitUnknown& e) {
        context.out.flush();
        context.err.print(outcomeUnknownMessage(e.message(), context.record.copy()));
        return ExitOutcomeUnknown;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        const Command* command = commandNamedIn(arguments, commandTable());
        if (command && command->failure && !context.record.written())
            return command->failure(arguments, message, context);
        if (context.record.written()) {
            context.out.flush();
            context.err.print(writtenButMessage(message, context.record.copy()));
            return ExitWrittenButFailed;
        }
        context.err.print(QStringLiteral("pdvconfig: %1\n").arg(message));
    }
    return ExitError;
}

} // namespace cli
