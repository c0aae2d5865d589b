#pragma once

class QLineEdit;
class TCheckBox;
class TPageControl;

// Which pages of the page control the technician can reach, and whether the price
// limit can be typed. Each rule sets a page's enabled state and its tab together.
namespace ui {

// Page indexes of the page control.
enum Page { NfcePage = 0, SatPage = 1, PdvPage = 2, TablesPage = 3, FuelStationPage = 4, SettingsPage = 5 };

// Operating mode: 0 "NFCE" offers the NFC-e page, anything else the SAT page.
// The SAT page changes first in both directions, so that a withdrawn NFC-e page
// on view is replaced by the SAT page, and a withdrawn SAT page by "PDV".
void applyOperatingMode(TPageControl& pages, int mode);

// Tables and fuel-station switches: "Não" (1) withdraws their page, any other
// index (no selection included) offers it.
void applyTablesSwitch(TPageControl& pages, int index);
void applyFuelStationSwitch(TPageControl& pages, int index);

// The price-limit check box: checked shows the input starting from "0";
// unchecked hides it with "-1", which means no limit.
void applyPriceLimitCheck(const TCheckBox& check, QLineEdit& limit);

} // namespace ui
