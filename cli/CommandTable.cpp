/*
 * Builds the command table once, in help order, from each command's own row function, and finds a
 * command in it by name.
 */
#include "cli/CommandTable.h"

namespace cli {

// Each built in its own file.
Command exportCommand();
Command compareCommand();
Command importCommand();
Command checkCommand();
Command columnsCommand();
Command fleetCommand();

const std::vector<Command>& commandTable()
{
    static const std::vector<Command> table = {
        exportCommand(), compareCommand(), importCommand(), checkCommand(), fleetCommand(), columnsCommand(),
    };
    return table;
}

const Command* findCommand(const QString& name)
{
    // A linear search by exact, case-sensitive name. The pointer stays valid for the whole run
    // because the table is a function-local static.
    for (const Command& command : commandTable()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

} // namespace cli
