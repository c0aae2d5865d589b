/*
 * Message boxes for pdv::Dialogs, all run modally over the active window and showing their text as
 * plain text. Information and plain messages take the application's title as caption. Errors and
 * yes/no questions take the caption they are given.
 */
#include "platform/dialogs/QtDialogs.h"

#include "platform/app/Application.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

QString applicationTitle()
{
    // The caption is empty when no Application object exists.
    return pdv::Application::exists() ? pdv::Application::instance().title() : QString();
}

int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons)
{
    // The text is set only after the format is set, so it is never parsed as markup.
    QMessageBox box(icon, caption, QString(), buttons, activeWindow());
    // A message may quote what was typed or stored, or a server's text: "<b>5</b>"
    // is shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec();
}

} // namespace

void QtDialogs::showError(const QString& caption, const QString& text)
{
    runBox(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

void QtDialogs::showInformation(const QString& text)
{
    runBox(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok);
}

void QtDialogs::showPlain(const QString& text)
{
    runBox(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString& caption, const QString& text)
{
    // Only Yes counts as yes; No and closing the box give false.
    return runBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
