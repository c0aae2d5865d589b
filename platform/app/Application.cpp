#include "platform/app/Application.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pdv {

namespace {
Application* g_instance = nullptr;
}

Application::Application(Dialogs& dialogs) : m_dialogs(&dialogs)
{
    Q_ASSERT(!g_instance);
    g_instance = this;
}

Application::~Application()
{
    g_instance = nullptr;
}

Application& Application::instance()
{
    Q_ASSERT(g_instance);
    return *g_instance;
}

bool Application::exists()
{
    return g_instance != nullptr;
}

QString Application::title() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString Application::withFinalStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void Application::showException(const QString& message) const
{
    m_dialogs->showError(title(), withFinalStop(message));
}

void Application::terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void Application::terminateAll()
{
    m_terminated = true;
    // Unlike quit(), exit() also works while the main loop has not started yet,
    // leaves every nested loop, and makes a loop started later return at once.
    QCoreApplication::exit(0);
}

} // namespace pdv
