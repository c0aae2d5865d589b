/*
 * Runs comparar: reads a settings file from a path or the standard input, opens the terminal's
 * database through TerminalDatabase, and lets store::compareSettings work out the plan. Prints the
 * plan's notes, then one line per differing column, and exits with ExitDifferences when any column
 * differs and ExitSuccess when none does.
 */
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/FileCommands.h"
#include "cli/Interruption.h"
#include "cli/TerminalDatabase.h"
#include "store/SettingsFile.h"
#include "store/SettingsImport.h"

namespace cli {

namespace {

int runCompare(const Invocation& invocation, Context& context)
{
    startTimeLimit(invocation);
    // The file is read and parsed before anything touches the database, so a failure reading it
    // ends the command without a connection.
    const store::SettingsFile file =
        store::readSettingsFile(readInput(invocation.argument, context.setup.in));
    importOptions(invocation, {}); // a wrong --definir stops before the database is reached
    TerminalDatabase terminal(invocation, context);
    // The options are built a second time, now with the terminal's origin as the target, which is
    // only known once the database is open.
    const store::ImportPlan plan = store::compareSettings(terminal.row(), terminal.mode(), file,
                                                          importOptions(invocation, terminal.origin()));
    const std::vector<store::ColumnChange>& changes = plan.changes;
    // Notes are printed even when there are no changes.
    for (const QString& note : plan.notes)
        context.out.print(note + u'\n');
    if (changes.empty()) {
        context.out.print(QStringLiteral("Nenhuma diferença: o banco tem os valores do arquivo.\n"));
        return ExitSuccess;
    }
    printChanges(context.out, changes);
    return ExitDifferences;
}

} // namespace

Command compareCommand()
{
    return {
        QStringLiteral("comparar"),
        QStringLiteral("ARQUIVO"),
        QStringLiteral("lista as colunas em que o banco difere de ARQUIVO, uma por linha:"),
        {QStringLiteral("COLUNA: valor no banco → valor do arquivo (\"-\" = entrada padrão)")},
        fileCommandOptions({defineOption()}),
        fileCommandExits(),
        runCompare,
        {},
        interruptFileCommand,
    };
}

} // namespace cli
