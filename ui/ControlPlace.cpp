#include "ui/ControlPlace.h"

#include "platform/app/Application.h"
#include "platform/widgets/TPageControl.h"
#include "store/SettingsCatalogue.h"
#include "ui/Form1Controls.h"
#include "ui/LayoutKit.h"
#include "ui/SettingsBinding.h"

#include <QScrollArea>
#include <QWidget>

namespace ui {

namespace {

// The page of the page control that holds `control`, or -1.
int pageIndexOf(const Form1Controls& controls, const QWidget* control)
{
    for (const QWidget* at = control; at; at = at->parentWidget()) {
        const int index = controls.PG->indexOf(const_cast<QWidget*>(at));
        if (index >= 0)
            return index;
    }
    return -1;
}

} // namespace

ControlPlace placeOf(const Form1Controls& controls, const store::Column& column)
{
    ControlPlace place;
    const QWidget* control = controlOf(controls, column);
    if (!control)
        return place;
    // Every control carries its caption or its label's text as its accessible name.
    place.caption = control->accessibleName();
    place.pageIndex = pageIndexOf(controls, control);
    if (place.pageIndex >= 0)
        place.page = layout::plainCaption(controls.PG->tabText(place.pageIndex));
    return place;
}

QString withPlace(const Form1Controls& controls, const store::Column& column, const QString& message)
{
    const ControlPlace place = placeOf(controls, column);
    const QString name = QString::fromLatin1(column.saveName);
    // The first line reads as the error box would show the message alone.
    const QString first = pdv::Application::withFinalStop(message);
    if (place.caption.isEmpty())
        return QStringLiteral("%1\n\nColuna %2.").arg(first, name);
    if (place.page.isEmpty())
        return QStringLiteral("%1\n\nCampo \"%2\", coluna %3.").arg(first, place.caption, name);
    return QStringLiteral("%1\n\nCampo \"%2\" na página \"%3\", coluna %4.")
        .arg(first, place.caption, place.page, name);
}

void showControl(Form1Controls& controls, const store::Column& column)
{
    QWidget* control = controlOf(controls, column);
    if (!control)
        return;
    const int page = pageIndexOf(controls, control);
    if (page >= 0 && controls.PG->isPageAvailable(page))
        controls.PG->setCurrentIndex(page);
    // On a small screen the pages scroll: the control comes into the view.
    for (QWidget* at = control->parentWidget(); at; at = at->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(at))
            scroll->ensureWidgetVisible(control);
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
