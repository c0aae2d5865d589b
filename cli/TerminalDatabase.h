#pragma once

#include "cli/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/SettingsFile.h"
#include "store/SettingsRow.h"
#include "store/TerminalReach.h"

#include <vector>

namespace cli {

class Context;

// The options of every command that reaches the terminal database.
std::vector<Option> databaseOptions();

// The terminal database as a command reaches it: the window's chain, or the
// mode --modo pins, on the machine --servidor names. Says on the standard error
// which database answered, before the command prints anything else, unless
// the command's output must start with its own first line even when the two
// streams are merged (a monitoring check).
class TerminalDatabase
{
public:
    enum class Announce { OnStandardError, Quietly };
    TerminalDatabase(const Invocation& invocation, Context& context,
                     Announce announce = Announce::OnStandardError);

    store::ConnectionMode mode() const { return m_reached.mode; }
    // The settings row as stored; raises, saying there is nothing to `verb`
    // ("exportar", "conferir"), when the table has no row.
    store::SettingsRow storedRow(const QString& verb);
    db::Query& row() { return m_row; }
    // For the command's other queries (the issuer).
    db::Connection& connection() { return m_connection; }
    // For a file's "origem".
    store::FileOrigin origin() const;

private:
    db::Connection m_connection;
    db::Query m_row;
    store::ReachedDatabase m_reached;
};

} // namespace cli
