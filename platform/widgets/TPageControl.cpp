/*
 * Makes a tab page available or withdrawn by setting its enabled and visible flags together, which
 * isPageAvailable reads back as a pair.
 */
#include "platform/widgets/TPageControl.h"

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{}

void TPageControl::setPageAvailable(int index, bool available)
{
    if (!available && index == currentIndex()) {
        int next = -1;
        // Looks for the nearest visible tab after it first, then the nearest before it.
        for (int i = index + 1; i < count() && next < 0; ++i)
            if (isTabVisible(i))
                next = i;
        for (int i = index - 1; i >= 0 && next < 0; --i)
            if (isTabVisible(i))
                next = i;
        if (next >= 0)
            setCurrentIndex(next);
    }
    setTabEnabled(index, available);
    setTabVisible(index, available);
}

bool TPageControl::isPageAvailable(int index) const
{
    return isTabEnabled(index) && isTabVisible(index);
}
