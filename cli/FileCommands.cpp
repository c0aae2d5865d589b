/*
 * Holds the pieces that exportar, comparar and importar share: their option lists and exit codes,
 * the --tempo-limite clock, reading the input file, turning --definir into import options, and
 * printing changes. A command starts the clock first, then reads its file or opens its database,
 * and builds import options and prints changes as its own flow needs.
 */
#include "cli/FileCommands.h"

#include "cli/Interruption.h"
#include "cli/Output.h"
#include "cli/TerminalDatabase.h"
#include "cli/WriteRecord.h"
#include "core/Error.h"
#include "store/PrivateFile.h"
#include "store/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace cli {

namespace {

// A secret column never shows its value. A null value still prints as "null", so a cleared secret
// can be told apart from a set one. Any other column prints as the JSON literal of its value.
QString shown(const QString& column, const db::Value& value)
{
    if (store::isSecretColumn(column))
        return db::isNull(value) ? QStringLiteral("null") : QStringLiteral("(secreto)");
    return QString::fromUtf8(store::jsonLiteral(value));
}

} // namespace

std::vector<Option> fileCommandOptions(std::vector<Option> own)
{
    // The database options come after the command's own options, and the time limit comes last.
    // This is the order the help shows them in.
    for (Option& option : databaseOptions())
        own.push_back(std::move(option));
    // The fourth field is false here and true for --definir, whose help calls it repeatable. -t is
    // the short form.
    own.push_back({kTimeLimitOption, QStringLiteral("N"),
                   QStringLiteral("termina o comando em N segundos, o que estiver fazendo"), false,
                   QStringLiteral("-t")});
    return own;
}

Option defineOption()
{
    return {
        QStringLiteral("--definir"), QStringLiteral("COLUNA=VALOR"),
        QStringLiteral("o valor deste caixa por cima do arquivo, conferido como o do arquivo (repetível)"),
        true};
}

Option quietOption()
{
    return {QStringLiteral("--silencioso"), {}, QStringLiteral("só os erros"), false, QStringLiteral("-q")};
}

bool isQuiet(const Invocation& invocation)
{
    // Tests for the name that quietOption() builds, so a rename there carries over to this check.
    return invocation.has(quietOption().name);
}

store::ImportOptions importOptions(const Invocation& invocation, const store::FileOrigin& target)
{
    store::ImportOptions options;
    options.target = target;
    for (const QString& assignment : invocation.values(defineOption().name)) {
        // Each assignment is parsed against the catalogue on its own. Two definitions that resolve
        // to the same column raise an error that names both as written, even when they are spelled
        // differently.
        store::Definition definition = store::parseDefinition(assignment);
        for (store::Definition& earlier : options.definitions)
            if (earlier.column == definition.column)
                throw pdv::Error(QStringLiteral("Coluna %1: definida mais de uma vez (também como %2).")
                                     .arg(definition.name, earlier.name));
        options.definitions.push_back(definition);
    }
    return options;
}

std::vector<ExitCode> fileCommandExits()
{
    return {
        {ExitSuccess, QStringLiteral("sucesso")},
        {ExitDifferences, QStringLiteral("comparar encontrou diferenças")},
        {ExitError, QStringLiteral("erro; nada foi gravado (também: um sinal antes da gravação)")},
        {ExitWrittenButFailed,
         QStringLiteral("gravado, mas um passo seguinte falhou (a saída, um sinal); diz onde ficou a cópia")},
        {ExitOutcomeUnknown,
         QStringLiteral("resultado incerto: o banco não respondeu à confirmação; diz onde ficou a cópia")},
    };
}

void startTimeLimit(const Invocation& invocation)
{
    if (!invocation.has(kTimeLimitOption))
        return;
    bool ok = false;
    const int seconds = invocation.value(kTimeLimitOption).toInt(&ok);
    // Rejects non-numbers, 0, negatives and anything above 86400 (one day). For example, "90"
    // starts a 90-second clock, while "1.5" fails toInt and raises.
    if (!ok || seconds < 1 || seconds > 86400)
        throw pdv::Error(
            QStringLiteral("O tempo-limite é um número inteiro de segundos, de 1 a 86400: %1. Veja "
                           "pdvconfig --help.")
                .arg(invocation.value(kTimeLimitOption)));
    // Qualified so the call reaches the overload that takes seconds, not this function again.
    cli::startTimeLimit(seconds);
}

QByteArray readInput(const QString& path, std::FILE* in)
{
    if (path == QLatin1String("-")) {
        // Wraps the given FILE* (stdin, or a test's stream) and reads it to the end.
        QFile input;
        if (!input.open(in, QIODevice::ReadOnly))
            throw pdv::Error(QStringLiteral("Não foi possível ler a entrada padrão."));
        return input.readAll();
    }
    QFile file(path);
    // Checked first so that a folder gets its own message instead of whatever error open or read
    // would leave.
    if (file.exists() && QFileInfo(path).isDir())
        throw pdv::Error(QStringLiteral("Não foi possível ler %1: é uma pasta, não um arquivo.").arg(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // errno is saved at once, because the exists() call below makes another system call that
        // can change it.
        const int error = errno;
        throw pdv::Error(QStringLiteral("Não foi possível ler %1: %2.")
                             .arg(path, file.exists() ? store::systemErrorText(error)
                                                      : QStringLiteral("o arquivo não existe")));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw pdv::Error(QStringLiteral("Não foi possível ler %1: %2.").arg(path, file.errorString()));
    return bytes;
}

void printChanges(Output& out, const std::vector<store::ColumnChange>& changes)
{
    for (const store::ColumnChange& change : changes)
        out.print(QStringLiteral("%1: %2 → %3\n")
                      .arg(change.name, shown(change.name, change.before), shown(change.name, change.after)));
}

} // namespace cli
