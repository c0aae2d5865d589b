#pragma once

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

struct xcb_connection_t;

// A private X server (Xvfb) for tests that run the real program in a real
// window, with the few things a user or window manager does to it.
class XSession
{
public:
    // A screen of `screen` pixels, 1280x800 unless told.
    explicit XSession(const QSize& screen = QSize(1280, 800));
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":<n>", or empty when the server could not be started.
    QString display() const { return m_display; }
    // Starts a window manager (openbox), which frames the windows; true once it
    // manages the screen.
    bool startWindowManager();

    // The top-level window with this title, or 0 while there is none.
    quint32 findWindow(const QString& title);
    // What a window manager sends when the user closes a window.
    void requestClose(quint32 window);
    // Gives the window the keyboard focus and types the key with Alt held.
    void pressAlt(quint32 window, char letter);
    // The rectangle on the screen of the top-level window that holds `window`:
    // the window manager's frame around it, or the window itself when unframed.
    QRect frameOf(quint32 window);

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    xcb_connection_t* m_connection = nullptr;
};
