#pragma once

#include <QColor>
#include <QObject>
#include <functional>

class QEvent;
class QFocusEvent;
class QWidget;

// The focus colour of the window's text inputs. Entering paints the input
// yellow, keeping the colour it had; leaving gives that colour back and only then
// raises the input's exit event, so an exit handler sees the input's own colour.
//
// Only focus moves between controls of the same window count: a dialog or
// another program taking the focus, or a pop-up list opening, leaves the input
// entered and yellow.
//
// One event filter, installed on the input by the constructor, does this for
// every kind of input: entering is seen before the input's own focus handling,
// leaving after it (the input has ended its editing, a combo box has picked the
// item its text names).
class FocusHighlight final : public QObject
{
public:
    static QColor focusColor() { return QColor(255, 255, 0); }

    FocusHighlight(QWidget& input, const std::function<void()>& onExit);
    ~FocusHighlight() override;
    FocusHighlight(const FocusHighlight&) = delete;
    FocusHighlight& operator=(const FocusHighlight&) = delete;

    bool entered() const { return m_entered; }
    // The colour kept on the last entering; black until the input is entered.
    QColor oldColor() const { return m_oldColor; }

    // The input's colour: the Base role of its palette for an active window.
    static QColor colorOf(const QWidget& input);
    static void setColorOf(QWidget& input, const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusIn(const QFocusEvent& event);
    void focusOut(const QFocusEvent& event);
    void enter();
    void leave();

    QWidget& m_input;
    const std::function<void()>& m_onExit;
    QWidget* m_window = nullptr;
    QColor m_oldColor = QColor(0, 0, 0);
    bool m_entered = false;
    bool m_delivering = false; // the input is handling a focus-out this filter gave it
};
