#include "app/Startup.h"

#include "app/UPrincipal.h"
#include "platform/app/Application.h"

void showMainWindow(TForm1& form)
{
    pdv::Application::guard([&] { form.FormShow(); });
    form.showCentred();
}
