#include "ui/PageRules.h"

#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TPageControl.h"

#include <QLineEdit>

namespace ui {

namespace {

constexpr int kNo = 1;

} // namespace

void applyOperatingMode(TPageControl& pages, int mode)
{
    const bool nfce = mode == 0;
    pages.setPageAvailable(nfce ? SatPage : NfcePage, false);
    pages.setPageAvailable(nfce ? NfcePage : SatPage, true);
}

void applyTablesSwitch(TPageControl& pages, int index)
{
    pages.setPageAvailable(TablesPage, index != kNo);
}

void applyFuelStationSwitch(TPageControl& pages, int index)
{
    pages.setPageAvailable(FuelStationPage, index != kNo);
}

void applyPriceLimitCheck(const TCheckBox& check, QLineEdit& limit)
{
    if (check.isChecked()) {
        limit.setVisible(true);
        limit.setText(QStringLiteral("0"));
    } else {
        limit.setVisible(false);
        limit.setText(QStringLiteral("-1"));
    }
}

} // namespace ui
