#pragma once

#include <QtGlobal>
#include <functional>

namespace db {

// Between the moment a client asks for a commit and the moment it hears the
// answer, a process that ends cannot say whether its write stayed. Every
// commit of a posted row goes through this gate; a thread that must end the
// process on its own (on a signal) closes the gate first, and the count then
// tells on which side of the commit the program stands.
namespace commitgate {

// Runs `commit` inside the gate, and counts it once it has returned.
void pass(const std::function<void()>& commit);

// Commits that went through the gate so far.
quint64 commits();

// Waits for a commit in flight to end, and lets no other start: for a thread
// that is about to end the process. Returns the commits so far.
quint64 close();

} // namespace commitgate

} // namespace db
