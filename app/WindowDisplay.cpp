/*
 * Decides whether the settings window can be shown, and gives the line printed when it cannot.
 * canShowWindow accepts any set display variable first; otherwise it checks the platform the
 * toolkit would load, where a "-platform" argument overrides QT_QPA_PLATFORM.
 */
#include "app/WindowDisplay.h"

bool canShowWindow(const QStringList& arguments, const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return true;
    QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const qsizetype option = arguments.indexOf(QStringLiteral("-platform"));
    // Only the first "-platform" counts, and one with nothing after it is ignored.
    if (option >= 0 && option + 1 < arguments.size())
        platform = arguments[option + 1];
    // The toolkit's platforms that draw without a display server.
    static const QStringList displayless = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                            QStringLiteral("minimalegl"),  QStringLiteral("vnc"),
                                            QStringLiteral("eglfs"),       QStringLiteral("linuxfb"),
                                            QStringLiteral("vkkhrdisplay")};
    // Each ';'-separated choice is matched by its name before any ':' options, so
    // "vnc:size=800x600" counts as displayless.
    for (const QString& candidate : platform.split(u';', Qt::SkipEmptyParts)) {
        if (displayless.contains(candidate.section(u':', 0, 0).trimmed()))
            return true;
    }
    return false;
}

QString noDisplayMessage()
{
    return QStringLiteral("pdvconfig: a janela de configuração precisa de uma tela gráfica (DISPLAY ou "
                          "WAYLAND_DISPLAY), e não há nenhuma; sem tela, use os comandos exportar, comparar, "
                          "importar e conferir (pdvconfig --help).");
}
