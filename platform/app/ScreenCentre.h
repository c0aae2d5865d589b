#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pdv {

// Where a window's frame goes so that the whole window, title bar and borders
// included, is centred in `area`; `frame` is how far the frame reaches beyond
// the client area on each side. Along an axis where the window is larger than
// the area, the frame starts at the area's edge instead.
QPoint centredFramePosition(const QRect& area, const QSize& clientSize, const QMargins& frame);

// How far the frame of a top-level window reaches beyond its client area, as
// far as the window system has told yet.
QMargins frameMargins(const QWidget& window);

// Shows a top-level window centred with its frame on the available area of its
// screen. The window manager tells the frame's size only once it has framed the
// window, so the window goes where the frame known so far centres it, and again
// as soon as its own frame is known.
void showCentredOnScreen(QWidget& window);

} // namespace pdv
