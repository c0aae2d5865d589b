#pragma once

#include <QByteArray>
#include <QDateTime>

namespace store {
struct FleetReport;
}

namespace cli {

// The fleet as one HTML page that stands alone: styles in the page, the chart
// drawn in SVG, no script, no font, no image and no link to fetch, so that it
// opens the same from a USB stick on a machine with no network. The fleet's
// own findings first, then the certificates' calendar, then each till.
QByteArray fleetPage(const store::FleetReport& report, const QDateTime& madeAt);

} // namespace cli
