#include "app/HungCommit.h"

#include "app/Startup.h"
#include "cli/Command.h"
#include "cli/WriteRecord.h"
#include "platform/app/EndSignals.h"
#include "platform/db/CommitGate.h"
#include "store/BackupCopies.h"
#include "store/PrivateFile.h"
#include "store/WriteJournal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/signalfd.h>
#include <thread>

namespace {

// The end signal waiting for the main loop, or 0.
int pendingEndSignal()
{
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        if (sigismember(&pending, signal))
            return signal;
    return 0;
}

} // namespace

void watchForHungCommits()
{
    std::thread([] {
        const sigset_t set = pdv::endSignalSet();
        // Only polled, never read: the main loop's own signalfd reads the
        // signal when the loop runs.
        const int fd = ::signalfd(-1, &set, SFD_CLOEXEC);
        if (fd < 0)
            return;
        for (;;) {
            pollfd watched{fd, POLLIN, 0};
            if (::poll(&watched, 1, -1) <= 0)
                continue;
            if (!db::commitgate::inFlight()) {
                // The main loop reads the signal in a moment, or a save goes
                // on to its commit first.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (db::commitgate::waitForCommitEnd(db::commitgate::kCommitWaitOnEnd))
                continue;
            const int signal = pendingEndSignal();
            const QString text =
                endedBySignalMessage(signal ? signal : SIGTERM) + u'\n' +
                cli::outcomeUnknownMessage(
                    QStringLiteral("o banco não respondeu à confirmação de Salvar; não se sabe se a gravação "
                                   "ficou no banco."),
                    store::lastKeptCopy());
            store::journal::settle(store::journal::Outcome::Unknown);
            store::removeUnfinishedFiles();
            const QByteArray bytes = text.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            std::fflush(stderr);
            std::_Exit(cli::ExitOutcomeUnknown);
        }
    }).detach();
}
