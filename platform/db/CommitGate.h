#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>

namespace db {

// Between the moment a client asks for a commit and the moment it hears the
// answer, a process that ends cannot say whether its write stayed. Every
// commit of a posted row goes through this gate; a thread that must end the
// process on its own (on a signal) closes the gate first, and the count then
// tells on which side of the commit the program stands.
namespace commitgate {

// Runs `commit` inside the gate, and counts it when it returns true: the
// server took it. A commit that raises or returns false is not counted.
// Returns what `commit` returned.
bool pass(const std::function<bool()>& commit);

// Commits that the server took, through the gate, so far.
quint64 commits();

// What a thread that is about to end the process found at the gate.
struct Closing
{
    quint64 commits = 0; // the commits counted so far
    // A commit was asked and the server did not answer within the wait: its
    // outcome is unknown, and the gate stays open to it.
    bool commitHangs = false;
};

// Waits up to `wait` for a commit in flight to end, and lets no other start:
// for a thread that is about to end the process. A server that never answers a
// commit cannot hold the process for longer than `wait`.
Closing close(std::chrono::milliseconds wait);

// Whether a commit is in the gate now: asked, and not yet answered.
bool inFlight();

// Waits up to `wait` for the commit in the gate, if any, to be answered,
// without closing the gate. False when it still has no answer.
bool waitForCommitEnd(std::chrono::milliseconds wait);

// How long the program gives a commit in flight when it must end: the rest of
// the 5 s a technician or a service manager waits after SIGTERM.
inline constexpr std::chrono::milliseconds kCommitWaitOnEnd{3000};

} // namespace commitgate

} // namespace db
