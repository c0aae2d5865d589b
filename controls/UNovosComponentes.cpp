#include "controls/UNovosComponentes.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTextBlock>

namespace {

// A click gives the input the focus, whatever the input's focus policy says.
void focusOnClick(QWidget& input)
{
    if (!input.hasFocus())
        input.setFocus(Qt::MouseFocusReason);
}

// A text too long for the input shows from its start when code sets it, not
// scrolled to its end where Qt puts the cursor (setting the text, even the same
// text, or the maximum length); typing is left alone.
void showTextFromStart(QLineEdit& input, const bool& typing)
{
    QObject::connect(&input, &QLineEdit::cursorPositionChanged, &input, [&input, &typing](int, int position) {
        if (position != 0 && !typing && !input.hasFocus())
            input.setCursorPosition(0);
    });
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    showTextFromStart(*this, m_typing);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    m_typing = true;
    QLineEdit::keyPressEvent(event);
    m_typing = false;
}

void TEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    focusOnClick(*this);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    showTextFromStart(*lineEdit(), m_typing);
    // Typing a text and pressing Enter keeps the text; it does not add an item.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_leaving && !hasFocus())
            setFocus(Qt::OtherFocusReason);
    });
}

void TComboBox::keyPressEvent(QKeyEvent* event)
{
    m_typing = true;
    QComboBox::keyPressEvent(event);
    m_typing = false;
}

void TComboBox::focusOutEvent(QFocusEvent* event)
{
    // Leaving with a text that names an item selects that item, which Qt
    // reports as a pick; the focus has gone on and stays there.
    m_leaving = true;
    QComboBox::focusOutEvent(event);
    m_leaving = false;
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves on to the next control; Enter still breaks the line.
    setTabChangesFocus(true);
}

QString TMemo::text() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    // Shift+Enter breaks a line inside a paragraph; it is a line break all the same.
    return lines.join(QStringLiteral("\r\n")).replace(QChar::LineSeparator, QStringLiteral("\r\n"));
}

void TMemo::setText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    setPlainText(plain);
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    focusOnClick(*this);
}
