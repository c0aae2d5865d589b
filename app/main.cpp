#include "app/HungCommit.h"
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "app/WindowDisplay.h"
#include "cli/CommandLine.h"
#include "cli/Interruption.h"
#include "platform/app/Application.h"
#include "platform/app/DisplayAnswers.h"
#include "platform/app/EndSignals.h"
#include "platform/app/FontConfigWarmUp.h"
#include "platform/app/QtTranslations.h"
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>

namespace {

// A standard stream the caller closed (">&-") is held by /dev/null opened the
// wrong way round, so that writing to it fails as writing to a closed stream
// does, and no database socket or file the program opens later takes its
// number and receives what was meant for the stream.
void holdClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1)
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread exists (the application object starts some), so that
    // every thread keeps the end signals blocked and the database client's own
    // handlers never run.
    pdv::blockEndSignals();
    holdClosedStandardStreams();

    // A command runs without a window, and so without a display.
    const QStringList arguments = cli::commandLineArguments(argc, argv);
    if (cli::isCommandLine(arguments)) {
        // A reader that goes away is a write error (EPIPE) the command reports,
        // after a commit as "gravado, mas ...", never a silent death.
        std::signal(SIGPIPE, SIG_IGN);
        // No event loop runs a command: a thread of its own ends it on a signal.
        // The write is one transaction, which the server undoes whole when the
        // connection goes without a commit; past the commit, the signal says so.
        pdv::watchEndSignals([](int signal) { cli::endOnSignal(signal); });
        int exit = cli::ExitError;
        {
            QCoreApplication core(argc, argv);
            pdv::installQtTranslations(core);
            exit = cli::runCommandLine(arguments);
        }
        // Every connection is closed by now, and the output written. The Firebird
        // client's exit handler would still pause 50 ms for its own threads, on
        // every till a script loops over; the process ends without it.
        std::fflush(nullptr);
        std::_Exit(exit);
    }
    if (!canShowWindow(arguments)) {
        std::fprintf(stderr, "%s\n", noDisplayMessage().toUtf8().constData());
        return cli::ExitError;
    }

    // The start's connections, and what the show sequence reads on the last of
    // them, are opened and read on a thread of their own: beside the
    // toolkit's start when the display answers (the toolkit ends the process
    // when it does not, and nothing must have reached the servers then), beside
    // the building of the window otherwise. Qt takes the first thread that asks
    // for its thread data as the main one: this one asks first.
    QThread::currentThread();
    TForm1Setup setup;
    std::optional<store::ConnectionAhead> connectionAhead;
    const auto connectAhead = [&] {
        connectionAhead.emplace(setup.profiles, setup.drivers, TForm1::kReconnectsAfterFallback,
                                &TForm1::readLoadsAfterFallback);
        setup.connectionAhead = &*connectionAhead;
    };
    if (pdv::x11DisplayAnswers())
        connectAhead();
    pdv::FontConfigWarmUp fonts;
    QApplication qtApplication(argc, argv);
    pdv::installQtTranslations(qtApplication);
    QtDialogs dialogs;
    pdv::Application application(dialogs);
    // A logout, a shutdown or kill ends the program as "&Cancelar" does, also
    // while a message box or a picker is open.
    pdv::EndSignals endSignals([&application](int signal) {
        std::fprintf(stderr, "%s\n", endedBySignalMessage(signal).toUtf8().constData());
        application.terminateAll();
    });
    watchForHungCommits();

    if (!connectionAhead)
        connectAhead();
    fonts.wait();
    TForm1 Form1(std::move(setup));
    showMainWindow(Form1);
    if (!application.terminated())
        QApplication::exec();
    endSignals.readPending();
    return 0; // every ending (save, cancel, any close request, a signal) exits with 0
}
