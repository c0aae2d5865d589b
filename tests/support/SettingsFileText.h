#pragma once

#include <QByteArray>

namespace SettingsFileText {

// A settings file as `pdvconfig exportar` writes it, holding `columns` (the
// members of "colunas", written as JSON text) under the format `format`.
inline QByteArray fileWith(const QByteArray& columns, const QByteArray& format = "pdvconfig-parametros/1")
{
    return "{\"formato\": \"" + format + "\", \"colunas\": {" + columns + "}}";
}

} // namespace SettingsFileText
