#pragma once

#include "cli/Output.h"
#include "cli/WriteRecord.h"
#include "platform/db/Driver.h"
#include "store/ConnectionProfiles.h"

#include <QString>
#include <cstdio>

namespace cli {

// What the commands reach outside themselves; tests hand other databases,
// folders and streams.
struct CommandSetup
{
    db::DriverFactory drivers = db::defaultDriverFactory();
    store::ConnectionProfiles profiles = store::defaultProfiles();
    QString copiesFolder; // empty: store::copiesFolder()
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// A command's run: its setup, its streams, and the record of what it wrote.
class Context
{
public:
    explicit Context(const CommandSetup& setup)
        : setup(setup), out(setup.out), err(setup.err), record(WriteRecord::instance())
    {}

    const CommandSetup& setup;
    Output out;
    Output err;
    WriteRecord& record;
};

} // namespace cli
