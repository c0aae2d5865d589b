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

// The options of exportar, comparar and importar: the database's, and the
// time limit of the whole command.
std::vector<Option> fileCommandOptions();

// Starts the clock of --tempo-limite N when it was given: past N seconds the
// command ends, saying honestly where its write stands (2, 3 or 4). Raises
// for a value that is not a whole number of seconds from 1 to 86400.
void startTimeLimit(const Invocation& invocation);

// The file named on the command line; "-" is the standard input.
QByteArray readInput(const QString& path, std::FILE* in);

// One line per column, "COLUNA: antes → depois"; a secret shows only that it changed.
void printChanges(Output& out, const std::vector<store::ColumnChange>& changes);

} // namespace cli
