/*
 * Keeps SIGTERM, SIGINT and SIGHUP blocked and reads them instead of handling them. They are read
 * either by a detached thread in sigwait or from a non-blocking signalfd watched on the main loop.
 * Both read only blocked signals, so blockEndSignals must run first.
 */
#include "platform/app/EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace pdv {

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

namespace {} // namespace

void blockEndSignals()
{
    const sigset_t set = endSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchEndSignals(std::function<void(int signal)> onSignal)
{
    // The thread is detached and loops for ever; a failed sigwait simply waits again.
    std::thread([onSignal = std::move(onSignal)] {
        const sigset_t set = endSignalSet();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0)
                onSignal(signal);
        }
    }).detach();
}

EndSignals::EndSignals(std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    const sigset_t set = endSignalSet();
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) {
        // Without a way to read them, the signals take their ordinary course
        // rather than waiting for ever.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPending);
}

EndSignals::~EndSignals()
{
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void EndSignals::readPending()
{
    signalfd_siginfo info;
    // Drains every queued signal in one call. The descriptor is non-blocking, so read fails once
    // none is left, and the notifier fires again for the next one.
    while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info))
        m_onSignal(int(info.ssi_signo));
}

} // namespace pdv
