#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the wait cursor while the window is blocked by database work; the
// previous cursor comes back when the scope ends, also when it ends by an error.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
