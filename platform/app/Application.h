#pragma once

#include "core/Error.h"
#include "platform/app/Dialogs.h"

#include <QString>
#include <utility>

namespace pdv {

// The process-wide application object: its title, the default error report,
// the request to end, and the guard that every user-raised event enters through.
//
// Events raised by code (a radio group's index assigned, a check box set) call
// their handler directly, so an exception travels back to the code that made the
// assignment. Events raised by the user enter through guard(), which turns any
// exception into the default error report; nothing ever crosses Qt's signal
// machinery.
class Application
{
public:
    explicit Application(Dialogs& dialogs);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& instance();
    static bool exists();

    // The executable's file name without its extension.
    QString title() const;
    Dialogs& dialogs() const { return *m_dialogs; }

    // The default error report: an error box captioned with the title, whose text
    // is the message with a full stop appended when its last character's code is
    // above the full stop's.
    void showException(const QString& message) const;
    static QString withFinalStop(const QString& message);

    // Requests the end of the program: the message loop stops when control
    // returns to it, and the process exits with code 0.
    void terminate();
    // The end requested from outside the window (a signal): as terminate(), and
    // besides every message loop stops at once, a modal one (a message box, a
    // picker) included, also before the main loop has started. No box opens
    // after it, and control goes back to main().
    void terminateAll();
    bool terminated() const { return m_terminated; }

    // Runs f, showing the default error report for anything it throws.
    template <class F> static void guard(F&& f)
    {
        try {
            std::forward<F>(f)();
        } catch (const Error& e) {
            instance().showException(e.message());
        } catch (const std::exception& e) {
            instance().showException(QString::fromUtf8(e.what()));
        } catch (...) {
            instance().showException(QStringLiteral("Erro desconhecido"));
        }
    }

private:
    Dialogs* m_dialogs;
    bool m_terminated = false;
};

} // namespace pdv
