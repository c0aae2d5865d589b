#include "ui/ScreenFit.h"

#include "platform/app/ScreenCentre.h"
#include "platform/widgets/TPageControl.h"
#include "ui/Form1Controls.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace ui {

namespace {

// Fits the window again whenever it is shown, moved or painted: a window
// manager may frame it without moving it, and the frame's size is known only
// then; a move to another screen comes as a move. The fit runs from the event
// loop, never inside the painting.
class ScreenFit final : public QObject
{
public:
    ScreenFit(QWidget& window, Form1Controls& controls)
        : QObject(&window), m_window(window), m_controls(controls), m_designed(window.size()),
          m_panelHeight(controls.Panel2->height()), m_buttons{
                                                        {{controls.BtnConferir, controls.BtnConferir->pos()},
                                                         {controls.BtnOk1, controls.BtnOk1->pos()},
                                                         {controls.BtnCanelar1, controls.BtnCanelar1->pos()}}}
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && !m_pending &&
            (event->type() == QEvent::Show || event->type() == QEvent::Move ||
             event->type() == QEvent::Paint)) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    fit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void fit()
    {
        const QScreen* screen = m_window.screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QMargins frame = pdv::frameMargins(m_window);
        const QSize room = area.size().shrunkBy(frame);
        const QSize size(std::min(m_designed.width(), room.width()),
                         std::min(m_designed.height(), room.height()));
        if (size.isEmpty())
            return;
        if (size != m_window.size())
            resize(size);
        // A frame that reaches beyond the area's top or left edge (placed
        // before the frame was known) comes back onto it.
        // Once for each frame size, so that a window manager that keeps the
        // frame where it is never makes this loop.
        const QPoint corner = m_window.frameGeometry().topLeft();
        if ((corner.x() < area.left() || corner.y() < area.top()) && frame != m_movedFor) {
            m_movedFor = frame;
            m_window.move(pdv::centredFramePosition(area, size, frame));
        }
    }

    void resize(const QSize& size)
    {
        if (!m_scroll && size != m_designed)
            wrapPages();
        m_window.setFixedSize(size);
        if (m_scroll)
            m_scroll->setGeometry(0, 0, size.width(), size.height() - m_panelHeight);
        m_controls.Panel2->setGeometry(0, size.height() - m_panelHeight, size.width(), m_panelHeight);
        // From where the buttons were designed, never from where they are: the
        // fit may run several times before the frame settles.
        const QPoint shift(size.width() - m_designed.width(), 0);
        for (const auto& [button, designed] : m_buttons)
            button->move(designed + shift);
    }

    // The pages go into a scroll area of their own size; the area shows bars
    // only where the window is smaller than the pages.
    void wrapPages()
    {
        m_scroll = new QScrollArea(&m_window);
        m_scroll->setObjectName(QStringLiteral("PGRolagem"));
        m_scroll->setAccessibleName(QStringLiteral("Páginas"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(false);
        const QRect pages = m_controls.PG->geometry();
        m_scroll->setWidget(m_controls.PG);
        m_controls.PG->move(0, 0);
        m_controls.PG->resize(pages.size());
        m_scroll->lower();
        m_scroll->show();
    }

    QWidget& m_window;
    Form1Controls& m_controls;
    const QSize m_designed;
    const int m_panelHeight;
    // The buttons at the panel's right end, each where it was designed.
    const std::array<std::pair<QPushButton*, QPoint>, 3> m_buttons;
    QScrollArea* m_scroll = nullptr;
    bool m_pending = false;
    std::optional<QMargins> m_movedFor;
};

} // namespace

void fitToScreen(QWidget& window, Form1Controls& controls)
{
    new ScreenFit(window, controls);
}

} // namespace ui
