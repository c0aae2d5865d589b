#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// True when the window can be shown: a display to show it on, or a toolkit
// platform that needs none.
bool canShowWindow(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The one line printed instead of opening the window without a display.
QString noDisplayMessage();
