/*
 * Serialises every commit of a posted row behind one process-wide timed mutex and counts the
 * commits the server accepted. A thread that must end the process takes that same mutex in
 * close(), so no new commit can start. The `committing` flag lets waitForCommitEnd return at once
 * when no commit is in the gate.
 */
#include "platform/db/CommitGate.h"

#include <atomic>
#include <mutex>

namespace db::commitgate {

namespace {

std::timed_mutex& gate()
{
    static std::timed_mutex mutex;
    return mutex;
}

std::atomic<quint64> passed{0};
std::atomic<bool> committing{false};

// Clears the in-flight mark however the commit ends.
struct InFlight
{
    InFlight() { committing = true; }
    ~InFlight() { committing = false; }
};

} // namespace

bool pass(const std::function<bool()>& commit)
{
    const std::lock_guard<std::timed_mutex> lock(gate());
    const InFlight mark;
    const bool taken = commit();
    if (taken)
        ++passed;
    return taken;
}

quint64 commits()
{
    return passed.load();
}

bool inFlight()
{
    return committing.load();
}

bool waitForCommitEnd(std::chrono::milliseconds wait)
{
    if (!committing.load())
        return true;
    if (!gate().try_lock_for(wait))
        return false;
    gate().unlock();
    return true;
}

// When the wait runs out, the hung commit still holds the mutex. close() then reports commitHangs,
// and any later pass() would still be blocked behind that commit.
Closing close(std::chrono::milliseconds wait)
{
    // Never released: the caller ends the process.
    if (gate().try_lock_for(wait))
        return {passed.load(), false};
    return {passed.load(), true};
}

} // namespace db::commitgate
