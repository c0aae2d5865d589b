#include "app/Commands.h"
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/app/EndSignals.h"
#include "platform/app/QtTranslations.h"
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // Before any thread exists (the application object starts some), so that
    // every thread keeps the end signals blocked and the database client's own
    // handlers never run.
    pdv::blockEndSignals();

    // A command runs without a window, and so without a display.
    const QStringList arguments = commandLineArguments(argc, argv);
    if (isCommandLine(arguments)) {
        // No event loop runs a command: a thread of its own ends it on a signal.
        // The write is one transaction, which the server undoes whole when the
        // connection goes without a commit.
        pdv::watchEndSignals([](int signal) {
            std::fprintf(stderr, "%s\n", interruptedMessage(signal).toUtf8().constData());
            std::fflush(nullptr);
            std::_Exit(ExitError);
        });
        int exit = ExitError;
        {
            QCoreApplication core(argc, argv);
            pdv::installQtTranslations(core);
            exit = runCommandLine(arguments);
        }
        // Every connection is closed by now, and the output written. The Firebird
        // client's exit handler would still pause 50 ms for its own threads, on
        // every till a script loops over; the process ends without it.
        std::fflush(nullptr);
        std::_Exit(exit);
    }
    if (!canShowWindow(arguments)) {
        std::fprintf(stderr, "%s\n", noDisplayMessage().toUtf8().constData());
        return ExitError;
    }

    QApplication qtApplication(argc, argv);
    pdv::installQtTranslations(qtApplication);
    QtDialogs dialogs;
    pdv::Application application(dialogs);
    // A logout, a shutdown or kill ends the program as "&Cancelar" does, also
    // while a message box or a picker is open.
    pdv::EndSignals endSignals([&application](int) { application.terminateAll(); });

    TForm1 Form1;
    showMainWindow(Form1);
    if (!application.terminated())
        QApplication::exec();
    return 0; // every ending (save, cancel, any close request, a signal) exits with 0
}
