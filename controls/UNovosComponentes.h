#pragma once

#include "controls/FocusHighlight.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

// The window's text inputs. Each turns yellow while it has the keyboard focus
// and takes its own colour (the Base role of its palette) back when the focus
// moves to another control of the window; then its exit event runs, through the
// application's guard. Obrigatorio is a flag for whoever wants to mark an input
// as mandatory: it changes nothing by itself.

class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool Obrigatorio READ Obrigatorio WRITE setObrigatorio)
public:
    explicit TEdit(QWidget* parent = nullptr);

    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }
    QColor FOldColor() const { return m_highlight.oldColor(); }

    // Runs when the focus leaves the input for another control of the window.
    std::function<void()> onExit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FocusHighlight m_highlight{*this, onExit};
    bool m_obrigatorio = false;
    bool m_typing = false;
};

// Always editable: the technician may pick an item or type any text. Picking an
// item gives the combo box the focus, also when it was picked with the mouse
// wheel over a combo box that did not have it.
class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool Obrigatorio READ Obrigatorio WRITE setObrigatorio)
public:
    explicit TComboBox(QWidget* parent = nullptr);

    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }
    QColor FOldColor() const { return m_highlight.oldColor(); }

    std::function<void()> onExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FocusHighlight m_highlight{*this, onExit};
    bool m_obrigatorio = false;
    bool m_leaving = false;
    bool m_typing = false;
};

// A multi-line input whose text travels with CR LF line breaks, as the settings
// record keeps it.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(bool Obrigatorio READ Obrigatorio WRITE setObrigatorio)
public:
    explicit TMemo(QWidget* parent = nullptr);

    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }
    QColor FOldColor() const { return m_highlight.oldColor(); }

    // The lines joined by CR LF, with no break after the last line.
    QString text() const;
    // CR LF, a lone CR and a lone LF each break a line.
    void setText(const QString& text);

    std::function<void()> onExit;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    FocusHighlight m_highlight{*this, onExit};
    bool m_obrigatorio = false;
};
