#pragma once

class TForm1;

// Shows the settings window the way the program starts: the show sequence runs
// first (a failure is reported before the window appears), then the window opens
// centred with whatever was filled.
void showMainWindow(TForm1& form);
