#pragma once

#include <QString>

struct Form1Controls;

namespace store {
struct Column;
}

namespace ui {

// Where the technician finds a column's control: the caption it is shown with
// and the page it is on (-1 and no caption when it is on none).
struct ControlPlace
{
    QString caption;
    QString page;
    int pageIndex = -1;
};

ControlPlace placeOf(const Form1Controls& controls, const store::Column& column);

// A message about the column's value, as the error box shows it, followed by a
// line naming the control's caption and page next to the column.
QString withPlace(const Form1Controls& controls, const store::Column& column, const QString& message);

// Brings the column's control into view: its page on top when that page is
// available, scrolled to it where the pages scroll, and the focus on it.
void showControl(Form1Controls& controls, const store::Column& column);

} // namespace ui
