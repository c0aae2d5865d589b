#pragma once

#include "platform/widgets/TPageControl.h"

#include <QList>

using Pages = QList<bool>;

// Which pages of a page control the technician can reach, in page order.
inline Pages availability(const TPageControl& pages)
{
    Pages result;
    for (int i = 0; i < pages.count(); ++i)
        result << pages.isPageAvailable(i);
    return result;
}
