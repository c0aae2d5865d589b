#include "controls/FocusHighlight.h"

#include "platform/app/Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QPalette>
#include <QWidget>

namespace {

// Per window, the input entered last that has not left yet. Focus given to an
// input while its window is inactive reaches it only when the window comes back,
// with no leaving sent to the input entered before; this makes that one leave.
QHash<const QWidget*, FocusHighlight*>& enteredInputs()
{
    static QHash<const QWidget*, FocusHighlight*> inputs;
    return inputs;
}

// Focus that goes to another window or to a pop-up list and comes back from it
// is not a move between controls of the window. A pop-up list that takes the
// focus for its own items says so only on its first move; by then Qt has
// already made the new focus widget current.
bool movesBetweenControls(const QWidget& input, const QFocusEvent& event)
{
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason)
        return false;
    const QWidget* next = QApplication::focusWidget();
    return !next || next->window() == input.window();
}

} // namespace

FocusHighlight::FocusHighlight(QWidget& input, const std::function<void()>& onExit)
    : m_input(input), m_onExit(onExit)
{
    m_input.installEventFilter(this);
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_input || m_delivering)
        return false;
    if (event->type() == QEvent::FocusIn) {
        focusIn(static_cast<const QFocusEvent&>(*event));
        return false; // the input handles it next
    }
    if (event->type() == QEvent::FocusOut) {
        // The input handles it first, then the colour goes back and the exit
        // event runs.
        m_delivering = true;
        static_cast<QObject&>(m_input).event(event);
        m_delivering = false;
        focusOut(static_cast<const QFocusEvent&>(*event));
        return true;
    }
    return false;
}

FocusHighlight::~FocusHighlight()
{
    if (m_window && enteredInputs().value(m_window) == this)
        enteredInputs().remove(m_window);
}

QColor FocusHighlight::colorOf(const QWidget& input)
{
    return input.palette().color(QPalette::Active, QPalette::Base);
}

// A disabled input keeps the disabled look of its palette.
void FocusHighlight::setColorOf(QWidget& input, const QColor& color)
{
    QPalette palette = input.palette();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    palette.setColor(QPalette::Inactive, QPalette::Base, color);
    input.setPalette(palette);
}

void FocusHighlight::focusIn(const QFocusEvent&)
{
    // Coming back from a dialog or a pop-up finds the input entered already; a
    // window shown with the focus on the input enters it for the first time.
    if (!m_entered)
        enter();
}

void FocusHighlight::focusOut(const QFocusEvent& event)
{
    if (m_entered && movesBetweenControls(m_input, event))
        leave();
}

void FocusHighlight::enter()
{
    m_window = m_input.window();
    FocusHighlight* previous = enteredInputs().value(m_window);
    if (previous && previous != this && previous->m_entered)
        previous->leave();
    enteredInputs().insert(m_window, this);

    m_entered = true;
    const QColor current = colorOf(m_input);
    if (current != focusColor()) {
        m_oldColor = current;
        setColorOf(m_input, focusColor());
    }
}

void FocusHighlight::leave()
{
    m_entered = false;
    if (enteredInputs().value(m_window) == this)
        enteredInputs().remove(m_window);
    setColorOf(m_input, m_oldColor);
    if (m_onExit)
        pdv::Application::guard(m_onExit);
}
