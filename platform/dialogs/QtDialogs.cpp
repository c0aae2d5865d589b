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
    return pdv::Application::exists() ? pdv::Application::instance().title() : QString();
}

} // namespace

void QtDialogs::showError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, activeWindow());
    box.exec();
}

void QtDialogs::showInformation(const QString& text)
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

void QtDialogs::showPlain(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

bool QtDialogs::askYesNo(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, activeWindow());
    return box.exec() == QMessageBox::Yes;
}
