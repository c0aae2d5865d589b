/*
 * Runs exportar: reads the terminal's stored row, serializes it as a settings file (the whole row,
 * or a template with --modelo), and sends it either to the standard output for "-" or through
 * writeExport for any other path. Only a copy written to a regular file or a stream is marked in
 * the shared WriteRecord, and the closing message is printed only when -q is absent.
 */
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/ExportTarget.h"
#include "cli/FileCommands.h"
#include "cli/Interruption.h"
#include "cli/TerminalDatabase.h"
#include "core/Error.h"
#include "store/SettingsFile.h"
#include "store/SettingsRow.h"
#include "store/SettingsSave.h"

namespace cli {

namespace {

const QString kTemplate = QStringLiteral("--modelo");

int runExport(const Invocation& invocation, Context& context)
{
    startTimeLimit(invocation);
    // Quiet also silences TerminalDatabase's announcement on the standard error, not only the
    // closing message.
    const bool quiet = isQuiet(invocation);
    TerminalDatabase terminal(invocation, context,
                              quiet ? TerminalDatabase::Announce::Quietly
                                    : TerminalDatabase::Announce::OnStandardError);
    const store::SettingsRow stored = terminal.storedRow(QStringLiteral("exportar"));
    const QByteArray contents = store::writeSettingsFile(
        stored, terminal.origin(), QDateTime::currentDateTime(),
        invocation.has(kTemplate) ? store::FileKind::Template : store::FileKind::WholeRow);
    // Handled before writeExport, which would otherwise take "-" as the name of a file in the
    // current folder.
    if (invocation.argument == QLatin1String("-")) {
        context.out.write(contents);
        return ExitSuccess;
    }
    const ExportTarget target = writeExport(invocation.argument, contents, context.out);
    // The standard output reached by name, such as /dev/stdout or /dev/fd/1, is treated like "-":
    // it is not marked as written and gets no message mixed into the exported contents.
    if (target == ExportTarget::StandardOutput)
        return ExitSuccess;
    context.record.markWritten();
    if (!quiet)
        context.out.print(QStringLiteral("Parâmetros exportados para %1.\n").arg(invocation.argument));
    return ExitSuccess;
}

} // namespace

Command exportCommand()
{
    return {
        QStringLiteral("exportar"),
        QStringLiteral("ARQUIVO"),
        QStringLiteral("grava os parâmetros do terminal em ARQUIVO (\"-\" = saída padrão)"),
        {QStringLiteral("um FIFO, um dispositivo ou /dev/fd/N recebe o arquivo como está;"),
         QStringLiteral("um arquivo comum é substituído inteiro, legível só pelo dono")},
        fileCommandOptions(
            {{kTemplate,
              {},
              QStringLiteral("um modelo: sem as colunas de cada caixa (número, série, aparelhos)")},
             quietOption()}),
        fileCommandExits(),
        runExport,
        {},
        interruptFileCommand,
    };
}

} // namespace cli
