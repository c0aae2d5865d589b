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

// The file named on the command line; "-" is the standard input.
QByteArray readInput(const QString& path, std::FILE* in);

// One line per column, "COLUNA: antes → depois"; a secret shows only that it changed.
void printChanges(Output& out, const std::vector<store::ColumnChange>& changes);

} // namespace cli
