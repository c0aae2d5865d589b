#pragma once

#include <QString>

class TForm1;

// Shows the settings window the way the program starts: the show sequence runs
// first (a failure is reported before the window appears), then the window opens
// centred with whatever was filled.
void showMainWindow(TForm1& form);

// The line the window leaves on standard error when a signal ends it, so that
// whoever reads the session's log knows why the window went away.
QString endedBySignalMessage(int signal);
