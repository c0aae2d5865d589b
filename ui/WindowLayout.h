#pragma once

class TForm1;

// Creates every control of the window with its layout values and binds the
// handlers. No handler runs while this builds.
void buildWindowLayout(TForm1& form);
