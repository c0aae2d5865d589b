#pragma once

#include "cli/Command.h"

#include <vector>

namespace cli {

// Every command of the program, in the order the help lists them. Adding a
// command is a file that builds its row, and the row here.
const std::vector<Command>& commandTable();

// The row of `name`, or null.
const Command* findCommand(const QString& name);

} // namespace cli
