#pragma once

#include "platform/app/Dialogs.h"

struct Form1Controls;

namespace store {
struct CheckReport;
struct Finding;
} // namespace store

// The findings of "Conferir" in the window: listed through the dialogs, and the
// way from a finding to the control that holds its value.
namespace ui {

// A finding as the list shows it. A page the settings withdraw says so.
pdv::FindingEntry findingEntry(const Form1Controls& controls, const store::Finding& finding);

// The summary line above the list: how many of each severity, or that nothing
// was found.
QString findingsSummary(const store::CheckReport& report);

// Shows the finding's page and puts the focus on its control. A withdrawn page
// is not shown (the settings keep the technician from it): an information box
// names the page instead.
void goToFinding(Form1Controls& controls, const store::Finding& finding, pdv::Dialogs& dialogs);

// Lists the report's findings and goes to the one the technician chooses.
void showFindings(Form1Controls& controls, const store::CheckReport& report, pdv::Dialogs& dialogs);

} // namespace ui
