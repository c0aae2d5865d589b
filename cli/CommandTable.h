#pragma once

#include "cli/Command.h"

#include <vector>

namespace cli {

// Every command of the program, in the order the help lists them. Adding a
// command is a file that builds its row, and the row here.
const std::vector<Command>& commandTable();

} // namespace cli
