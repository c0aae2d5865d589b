/*
 * Defines the "importar" command. It reads a settings file, or standard input for "-", reaches the
 * terminal database and writes the file's columns into the PARAMETROS row through
 * store::importSettings, keeping a copy of the stored row on the way. runImport starts the time
 * limit, parses the file, checks the options, connects, names the journal's source, imports, marks
 * the record as written and then reports. The copy's path goes to context.record, so that an
 * interruption after the write can point at it.
 */
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/FileCommands.h"
#include "cli/Interruption.h"
#include "cli/TerminalDatabase.h"
#include "store/BackupCopies.h"
#include "store/SettingsFile.h"
#include "store/SettingsImport.h"
#include "store/WriteJournal.h"

namespace cli {

namespace {

int runImport(const Invocation& invocation, Context& context)
{
    // Started before the input is read, so a slow or blocked standard input also counts against
    // the limit.
    startTimeLimit(invocation);
    const store::SettingsFile file =
        store::readSettingsFile(readInput(invocation.argument, context.setup.in));
    const bool quiet = isQuiet(invocation);
    importOptions(invocation, {}); // a wrong --definir stops before the database is reached
    TerminalDatabase terminal(invocation, context,
                              quiet ? TerminalDatabase::Announce::Quietly
                                    : TerminalDatabase::Announce::OnStandardError);
    // Parsed again now that the reached database is known, since the options depend on its origin.
    const store::ImportOptions options = importOptions(invocation, terminal.origin());
    const store::FileOrigin origin = terminal.origin();
    // The journal names both the command with its argument and the database it wrote to, as mode
    // server:database.
    store::journal::setSource(QStringLiteral("importar %1").arg(invocation.argument),
                              QStringLiteral("%1 %2:%3").arg(origin.mode, origin.server, origin.database));
    // A copies folder set in the setup replaces the default one.
    const QString folder =
        context.setup.copiesFolder.isEmpty() ? store::copiesFolder() : context.setup.copiesFolder;
    QString copy;
    // The callback gets the row as stored. `copy` is captured by reference so the path can be
    // printed at the end.
    const store::ImportResult result = store::importSettings(
        terminal.row(), terminal.mode(), file,
        [&](const store::SettingsRow& stored) {
            const QDateTime now = QDateTime::currentDateTime();
            copy = store::keepCopy(store::writeSettingsFile(stored, terminal.origin(), now), folder, now);
            context.record.keepCopy(copy);
        },
        options);
    // An inserted row or any changed column counts as written; from here on a later failure cannot
    // report that nothing was stored.
    if (result.inserted || !result.changes.empty())
        context.record.markWritten();
    // Quiet mode prints nothing here, even when something was written.
    if (quiet)
        return ExitSuccess;
    // Three cases: an empty table got a new row; nothing differed and there are no notes; nothing
    // was written, but the notes below say why.
    if (result.inserted)
        context.out.print(QStringLiteral("A tabela PARAMETROS estava vazia: uma linha nova foi criada.\n"));
    else if (result.changes.empty() && result.notes.isEmpty())
        context.out.print(QStringLiteral("Nada a gravar: o banco já tem os valores do arquivo.\n"));
    else if (result.changes.empty())
        context.out.print(QStringLiteral("Nada a gravar.\n"));
    for (const QString& note : result.notes)
        context.out.print(note + u'\n');
    printChanges(context.out, result.changes);
    if (!copy.isEmpty())
        context.out.print(QStringLiteral("Cópia do que havia antes: %1\n").arg(copy));
    return ExitSuccess;
}

} // namespace

// The table row for "importar": its name, argument, help lines, options, exit codes and run
// function, and interruptFileCommand for a signal or time limit.
Command importCommand()
{
    return {
        QStringLiteral("importar"),
        QStringLiteral("ARQUIVO"),
        QStringLiteral("grava no banco as colunas de ARQUIVO, depois de guardar uma cópia"),
        {QStringLiteral("do que havia; lista o que mudou, COLUNA: antes → depois"),
         QStringLiteral("(\"-\" = entrada padrão)")},
        fileCommandOptions({defineOption(), quietOption()}),
        fileCommandExits(),
        runImport,
        {},
        interruptFileCommand,
    };
}

} // namespace cli
