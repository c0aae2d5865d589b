#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of a technician's shell over SSH, for running the program as
// a process: no display of any kind, `home` as HOME and, when given, the
// program's data (the copies it keeps) under `dataHome`.
inline QProcessEnvironment headlessEnvironment(const QString& home, const QString& dataHome = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("HOME"), home);
    if (!dataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}
