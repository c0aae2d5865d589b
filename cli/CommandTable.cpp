#include "cli/CommandTable.h"

namespace cli {

// Each built in its own file.
Command exportCommand();
Command compareCommand();
Command importCommand();
Command checkCommand();

const std::vector<Command>& commandTable()
{
    static const std::vector<Command> table = {
        exportCommand(),
        compareCommand(),
        importCommand(),
        checkCommand(),
    };
    return table;
}

} // namespace cli
