#include "platform/app/ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pdv {

namespace {

// Centres the window again when its frame turns out other than the one it was
// centred with, until a real frame is known.
class FrameWatch final : public QObject
{
public:
    FrameWatch(QWidget& window, const QRect& area, const QMargins& placedWith)
        : QObject(&window), m_window(window), m_area(area), m_placedWith(placedWith)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                     event->type() == QEvent::Show))
            recentre();
        return false;
    }

private:
    void recentre()
    {
        const QMargins frame = frameMargins(m_window);
        if (frame == m_placedWith)
            return;
        m_placedWith = frame;
        m_window.move(centredFramePosition(m_area, m_window.size(), frame));
        if (!frame.isNull())
            deleteLater(); // framed for good: from now on the window is the user's to move
    }

    QWidget& m_window;
    QRect m_area;
    QMargins m_placedWith;
};

} // namespace

QPoint centredFramePosition(const QRect& area, const QSize& clientSize, const QMargins& frame)
{
    const QSize frameSize = clientSize.grownBy(frame);
    // A window larger than the area starts at its top-left corner, so that the
    // title bar and the window's left side can always be reached.
    return area.topLeft() + QPoint(std::max(0, (area.width() - frameSize.width()) / 2),
                                   std::max(0, (area.height() - frameSize.height()) / 2));
}

QMargins frameMargins(const QWidget& window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void showCentredOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.show();
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    // move() places a top-level window by its frame's top-left corner.
    window.move(centredFramePosition(area, window.size(), frame));
    new FrameWatch(window, area, frame);
    window.show();
}

} // namespace pdv
