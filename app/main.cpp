#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qtApplication(argc, argv);
    QtDialogs dialogs;
    pdv::Application application(dialogs);

    TForm1 Form1;
    showMainWindow(Form1);
    QApplication::exec();
    return 0; // every ending (save, cancel, any close request) exits with 0
}
