#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/app/EndSignals.h"
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before any thread exists (the application object starts some), so that
    // every thread keeps the end signals blocked and the database client's own
    // handlers never run.
    pdv::blockEndSignals();
    QApplication qtApplication(argc, argv);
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
