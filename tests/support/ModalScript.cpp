/*
 * Drives modal dialogs from a 10 ms timer. Each tick tests the active modal widget against the
 * next scripted step; when the step is ready, its action runs on a later event-loop pass. Once the
 * time since start() exceeds the limit, the waiting step's name is recorded, the remaining steps
 * are dropped and open modal widgets are closed.
 */
#include "support/ModalScript.h"

#include <QApplication>
#include <QWidget>

ModalScript::ModalScript(int giveUpAfterMs) : m_giveUpAfterMs(giveUpAfterMs)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalScript::tick);
}

void ModalScript::start()
{
    m_clock.start();
    m_poll.start();
}

void ModalScript::tick()
{
    if (finished()) {
        m_poll.stop();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && m_steps[m_next].ready(modal)) {
        const Step& step = m_steps[m_next++];
        QPointer<QWidget> target(modal);
        auto act = step.act;
        // Running the action from a zero-delay timer lets tick return first, and the QPointer
        // skips the action if the dialog was destroyed in the meantime.
        QTimer::singleShot(0, this, [target, act] {
            if (target)
                act(target);
        });
        return;
    }
    if (m_clock.elapsed() > m_giveUpAfterMs) {
        m_stuckAt = m_steps[m_next].name;
        m_steps.resize(m_next); // nothing more to do
        m_poll.stop();
        QTimer::singleShot(0, this, [] {
            // Stops when a close leaves the same widget modal, so a dialog that refuses to close
            // cannot loop forever.
            while (QWidget* w = QApplication::activeModalWidget()) {
                w->close();
                QCoreApplication::processEvents();
                if (QApplication::activeModalWidget() == w)
                    break;
            }
        });
    }
}
