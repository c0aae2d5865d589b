#pragma once

class QWidget;
struct Form1Controls;

// Creates every control of the window with its layout values, children of
// `window`. No handler is bound yet, so none runs while this builds.
void buildWindowLayout(QWidget& window, Form1Controls& controls);
