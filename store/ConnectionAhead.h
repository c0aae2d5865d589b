#pragma once

#include "platform/db/Connection.h"
#include "store/ConnectionChain.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace store {

// The start's connections, opened on a thread of its own while the window is
// being built. Every start begins in SQL Server mode, so what the show sequence
// will ask of the servers is known before the window exists: the chain, and,
// when the chain reaches Firebird, the reconnects of the mode switch that
// follows. Opening them (a Firebird connect is mostly its authentication's
// arithmetic) then overlaps the building of the controls. The servers get the
// same requests, only earlier, with one difference of order: the window closes
// its connection before it opens the next, and a server that has nothing else
// attached then shuts the database and opens it again at once; here each
// reconnect is opened before the attachment it replaces is closed. A server
// that allows one attachment only (a database shut down to a single one)
// refuses that second one, and is asked once more after the close, as the
// window asks it: the window is served what it would have met itself.
//
// A client that cannot open off the thread that uses it (SQL Server, through
// Qt) stops the work at its stage, having sent no more than the question a
// refused stage asks; from there the window opens everything itself.
//
// Once the last reconnect is open, `reads` asks on it what the show sequence
// will read there; the window's selects are served those reads for as long as
// they are the same statements with the same parameters, in the same order
// (db::Connection::recordReads).
class ConnectionAhead final
{
public:
    using Reads = std::function<void(db::Connection&)>;

    // `reconnects`: how many more times the window opens the Firebird profile,
    // each after closing the last, once the chain has reached Firebird.
    ConnectionAhead(ConnectionProfiles profiles, db::DriverFactory drivers, int reconnects, Reads reads = {});
    // Waits for the thread; a connection nobody was served is closed.
    ~ConnectionAhead();
    ConnectionAhead(const ConnectionAhead&) = delete;
    ConnectionAhead& operator=(const ConnectionAhead&) = delete;

    // In place of connection.open(), with the parameter lines `connection` now
    // holds: the next open made ahead, when it was made with the same lines.
    // Raises its failure, or returns true with `connection` as that open left
    // it: connected, or closed again when a later open followed (the window
    // closes it before anything else). False when nothing was made ahead for
    // this open; nothing more is served then, and the caller opens it itself.
    bool serve(db::Connection& connection);

private:
    struct Opened
    {
        QStringList params;
        std::exception_ptr failure;
    };
    void openAll(const ConnectionProfiles& profiles, int reconnects, const Reads& reads);
    void reopen(const OpenStage& open);

    db::DriverFactory m_drivers;
    db::Connection m_connection; // the last open made ahead, when it connected
    std::thread m_thread;
    // Written by the thread, read once it is joined.
    std::vector<Opened> m_opened;
    bool m_stopped = false;
    std::size_t m_next = 0;
};

} // namespace store
