#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace SettingsFileText {

// A settings file as `pdvconfig exportar` writes it, holding `columns` (the
// members of "colunas", written as JSON text) under the format `format`.
inline QByteArray fileWith(const QByteArray& columns, const QByteArray& format = "pdvconfig-parametros/1")
{
    return "{\"formato\": \"" + format + "\", \"colunas\": {" + columns + "}}";
}

// Writes at `path` a settings file holding `columns`; gives the path, or an
// empty text when it could not be written.
inline QString writeFileWith(const QString& path, const QJsonObject& columns)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(
        QJsonDocument(QJsonObject{{QStringLiteral("formato"), QStringLiteral("pdvconfig-parametros/1")},
                                  {QStringLiteral("colunas"), columns}})
            .toJson());
    return path;
}

} // namespace SettingsFileText
