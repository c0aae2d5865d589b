#include "platform/db/CommitGate.h"

#include <atomic>
#include <mutex>

namespace db::commitgate {

namespace {

std::mutex& gate()
{
    static std::mutex mutex;
    return mutex;
}

std::atomic<quint64> passed{0};

} // namespace

void pass(const std::function<void()>& commit)
{
    const std::lock_guard<std::mutex> lock(gate());
    commit();
    ++passed;
}

quint64 commits()
{
    return passed.load();
}

quint64 close()
{
    // Never released: the caller ends the process.
    gate().lock();
    return passed.load();
}

} // namespace db::commitgate
