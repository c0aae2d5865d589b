#pragma once

#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace pdv {

// The signals that end the program from outside: SIGTERM (a logout, a shutdown,
// kill), SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that
// terminal closed).
//
// The Firebird client library installs handlers of its own for SIGINT and
// SIGTERM, which shut down every attachment and let the process run on. So the
// program never lets a handler run: the signals stay blocked in every thread and
// are read from a signalfd on the main loop, where they end the program between
// two events, never in the middle of a save.

// SIGTERM, SIGINT and SIGHUP, as one set.
sigset_t endSignalSet();

// Blocks the end signals in the calling thread; every thread it starts later
// inherits the mask. Call it first thing in main(), before any thread exists and
// before the first database call.
void blockEndSignals();

// For a program without an event loop (a command line run): a thread of its own
// waits for the blocked end signals and calls onSignal there with each one.
void watchEndSignals(std::function<void(int signal)> onSignal);

// Reads the blocked end signals on the main loop and calls onSignal with each
// signal number. A signal that arrived before it was made, even before the
// application object, is read as soon as the loop runs.
class EndSignals final : public QObject
{
public:
    explicit EndSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Calls onSignal with each signal that is waiting now. The main loop does it
    // as signals come; main() does it once more after the loop, for a signal
    // that came as the loop was already ending (a save that ends the program).
    void readPending();

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(int)> m_onSignal;
};

} // namespace pdv
