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
    // The show sequence runs before the window appears; a failure is reported
    // first and the window then opens with whatever was filled.
    pdv::Application::guard([&] { Form1.FormShow(); });
    Form1.showCentred();

    QApplication::exec();
    return 0;
}
