#pragma once

struct Form1Controls;
class QWidget;

namespace ui {

// Keeps the window within its screen's available area. On a screen smaller
// than the window (a 1024x600 till screen, a large scale factor) the window
// shrinks to the room the screen leaves once its frame is known, the pages
// scroll inside it, and the bottom panel with "&Salvar" and "&Cancelar"
// stays in view, its buttons at its right edge. On a screen that holds the
// window nothing changes. Lives as long as the window.
void fitToScreen(QWidget& window, Form1Controls& controls);

} // namespace ui
