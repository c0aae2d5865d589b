#pragma once

#include "cli/Command.h"
#include "store/SettingsImport.h"

#include <QByteArray>
#include <cstdio>
#include <vector>

// What the settings-file commands (exportar, comparar, importar) share.
namespace cli {

class Output;

// Their exit codes, one list so that the help shows it once.
std::vector<ExitCode> fileCommandExits();

// Starts the clock of --tempo-limite N when it was given: past N seconds the
// command ends, saying honestly where its write stands (2, 3 or 4). Raises
// for a value that is not a whole number of seconds from 1 to 86400.
void startTimeLimit(const Invocation& invocation);

// The file named on the command line; "-" is the standard input.
QByteArray readInput(const QString& path, std::FILE* in);

// One line per column, "COLUNA: antes → depois"; a secret shows only that it changed.
void printChanges(Output& out, const std::vector<store::ColumnChange>& changes);

// A command's own options, then those that reach the database, then the time
// limit of the whole command (--tempo-limite).
std::vector<Option> fileCommandOptions(std::vector<Option> own);

// --definir COLUNA=VALOR, repeatable: a till's own value over the file.
Option defineOption();
// -q/--silencioso: a writing command says nothing but its errors.
Option quietOption();
bool isQuiet(const Invocation& invocation);

// The import's options for this command line: the till written to, and the
// definitions, each read against the catalogue (an unknown column raises).
store::ImportOptions importOptions(const Invocation& invocation, const store::FileOrigin& target);

} // namespace cli
