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
    // The SAT page always moves first: withdrawn before the NFC-e page comes back,
    // offered before the NFC-e page goes. A withdrawn page on view thus gives way
    // to "PDV" in NFC-e mode and to the SAT page in SAT mode.
    if (mode == 0) {
        pages.setPageAvailable(SatPage, false);
        pages.setPageAvailable(NfcePage, true);
    } else {
        pages.setPageAvailable(SatPage, true);
        pages.setPageAvailable(NfcePage, false);
    }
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
