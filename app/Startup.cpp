#include "app/Startup.h"

#include "app/UPrincipal.h"
#include "platform/app/Application.h"

#include <cstring>

void showMainWindow(TForm1& form)
{
    pdv::Application::guard([&] { form.FormShow(); });
    form.endStart();
    // Ended while the error box of a failed start was open: the window never opens.
    if (pdv::Application::instance().terminated())
        return;
    form.showCentred();
}

QString endedBySignalMessage(int signal)
{
    const char* name = sigabbrev_np(signal);
    return QStringLiteral("pdvconfig: encerrado pelo sinal SIG%1.")
        .arg(QString::fromLatin1(name ? name : "?"));
}
