#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The value of the named parameter in a list of "Name=Value" lines (names
// compared without regard to case), or empty text when it is absent.
QString paramValue(const QStringList& params, const QString& name);

} // namespace db
