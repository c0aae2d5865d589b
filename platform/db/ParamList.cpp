/*
 * Returns what follows the first '=' of the first line whose name matches; later lines with that
 * name are ignored.
 */
#include "platform/db/ParamList.h"

namespace db {

QString paramValue(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace db
