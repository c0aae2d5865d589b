#include "app/Commands.h"
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // A command runs without a window, and so without a display.
    const QStringList arguments = commandLineArguments(argc, argv);
    if (isCommandLine(arguments)) {
        int exit = ExitError;
        {
            QCoreApplication core(argc, argv);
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
    QtDialogs dialogs;
    pdv::Application application(dialogs);

    TForm1 Form1;
    showMainWindow(Form1);
    QApplication::exec();
    return 0; // every ending (save, cancel, any close request) exits with 0
}
