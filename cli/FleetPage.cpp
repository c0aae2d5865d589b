/*
 * Turns a store::FleetReport into one HTML page, returned as UTF-8 bytes. Small helpers give each
 * till state a colour, wrap that colour in a badge, draw the state counts as SVG bars and put a
 * finding's severity into words. fleetPage joins them in a fixed order: the head with its inline
 * style, the title badge, the chart, the fleet findings, the pdvconfig versions, the expiring
 * certificates and then one table row per till. Free text from the report (messages, names, CNPJs,
 * versions, dates) passes through escaped; the badge and chart markup are built here and go in as
 * they are.
 */
#include "cli/FleetPage.h"

#include "store/Fleet.h"

namespace cli {

namespace {

QString escaped(const QString& text)
{
    // Replaces <, >, & and " with entities, so a till name or message cannot close a tag or an
    // attribute it is placed in.
    return text.toHtmlEscaped();
}

// One colour per state, shared by the badge background and the chart bar, so both parts of the
// page agree.
const char* stateColour(store::TillState state)
{
    switch (state) {
    case store::TillState::Ok:
        return "#2e7d32";
    case store::TillState::Warning:
        return "#c77700";
    case store::TillState::Critical:
        return "#c62828";
    // Unknown leaves the switch and takes the violet fallback below, as any value outside the four
    // cases would.
    case store::TillState::Unknown:
        break;
    }
    return "#6d4c9f";
}

QString stateBadge(store::TillState state)
{
    // The badge class comes from the page's style sheet (white bold text); only the background
    // changes with the state.
    return QStringLiteral("<span class=\"badge\" style=\"background:%1\">%2</span>")
        .arg(QLatin1String(stateColour(state)), store::stateName(state));
}

// Tills by state as horizontal bars, drawn by the page itself.
QString stateChart(const store::FleetReport& report)
{
    // Clamped to 1 so an empty fleet divides by 1 instead of 0; every count is then 0 and no bar
    // is drawn.
    const int total = std::max(1, int(report.tills.size()));
    const int rowHeight = 28;
    // Room for four rows: 4 × 28 + 8 = 120 px high.
    QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"520\" height=\"%1\" "
                       "aria-label=\"Caixas por estado\">")
            .arg(4 * rowHeight + 8);
    int row = 0;
    // The worst states come first, so Critical is the top bar and Ok the bottom one.
    for (store::TillState state : {store::TillState::Critical, store::TillState::Unknown,
                                   store::TillState::Warning, store::TillState::Ok}) {
        // counts is indexed by the enum's integer value, so it must hold an entry for each of
        // these four states.
        const int count = report.counts[int(state)];
        // Rows start at y 4, 32, 60 and 88.
        const int y = 4 + row * rowHeight;
        // Scales the count onto at most 340 px with integer division: 3 of 40 tills gives 1020 /
        // 40 = 25 px. One till of 200 gives 1 px, raised to 2 so that a nonzero count stays
        // visible; zero draws no bar.
        const int width = count == 0 ? 0 : std::max(2, 340 * count / total);
        // The label sits at the left and the bar starts at x 100; y + 17 puts the text baseline
        // near the bottom of the 20 px bar.
        svg += QStringLiteral("<text x=\"0\" y=\"%1\" font-size=\"14\">%2</text>")
                   .arg(y + 17)
                   .arg(store::stateName(state));
        svg += QStringLiteral("<rect x=\"100\" y=\"%1\" width=\"%2\" height=\"20\" fill=\"%3\"/>")
                   .arg(y)
                   .arg(width)
                   .arg(QLatin1String(stateColour(state)));
        // The number goes 6 px past the end of the bar, so it stays beside a bar of any width.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"14\">%3</text>")
                   .arg(100 + width + 6)
                   .arg(y + 17)
                   .arg(count);
        ++row;
    }
    return svg + QStringLiteral("</svg>");
}

// "critico" gains its accent, "aviso" stays as it is, and any other value, the empty one included,
// reads as not checked.
QString severityText(const QString& severity)
{
    if (severity == QLatin1String("critico"))
        return QStringLiteral("crítico");
    if (severity == QLatin1String("aviso"))
        return QStringLiteral("aviso");
    return QStringLiteral("não conferido");
}

} // namespace

QByteArray fleetPage(const store::FleetReport& report, const QDateTime& madeAt)
{
    QString html;
    html +=
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Frota de caixas: %1</title>\n"
            "<style>\n"
            "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}\n"
            "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em;border-bottom:1px solid #ccc}\n"
            "table{border-collapse:collapse;width:100%}td,th{border:1px solid #ccc;padding:.3em .5em;"
            "text-align:left;vertical-align:top}th{background:#f2f2f2}\n"
            ".badge{color:#fff;padding:.1em .5em;border-radius:.3em;font-weight:bold;white-space:nowrap}\n"
            ".critico{color:#c62828;font-weight:bold}.aviso{color:#c77700}.muted{color:#666}\n"
            "ul{margin:.3em 0}\n"
            "</style>\n</head>\n<body>\n")
            .arg(store::stateName(report.state));
    html += QStringLiteral("<h1>Frota de caixas %1</h1>\n").arg(stateBadge(report.state));
    // madeAt is shown to the minute, in the same format as each till's check time.
    html += QStringLiteral("<p class=\"muted\">%1 caixas; página feita em %2.</p>\n")
                .arg(report.tills.size())
                .arg(escaped(madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    html += stateChart(report) + u'\n';

    html += QStringLiteral("<h2 id=\"frota\">Achados da frota</h2>\n");
    // An empty list still prints a sentence, so the reader sees that the fleet checks ran and
    // found nothing.
    if (report.findings.empty()) {
        html += QStringLiteral("<p>Nenhum: nenhuma série repetida, nenhum número de caixa repetido, todas as "
                               "respostas recentes.</p>\n");
    } else {
        html += QStringLiteral("<ul>\n");
        // The li class picks the page's critico or aviso rule, so critical findings show bold red
        // and warnings amber.
        for (const store::FleetFinding& finding : report.findings)
            html += QStringLiteral("<li class=\"%1\">%2: %3</li>\n")
                        .arg(finding.critical ? QStringLiteral("critico") : QStringLiteral("aviso"),
                             finding.critical ? QStringLiteral("CRÍTICO") : QStringLiteral("AVISO"),
                             escaped(finding.message));
        html += QStringLiteral("</ul>\n");
    }

    html += QStringLiteral("<h2 id=\"versoes\">Versões do pdvconfig</h2>\n<ul>\n");
    for (const auto& [version, count] : report.versions)
        html += QStringLiteral("<li>%1: %2</li>\n").arg(escaped(version)).arg(count);
    html += QStringLiteral("</ul>\n");

    html += QStringLiteral("<h2 id=\"certificados\">Certificados que vencem em até 90 dias</h2>\n");
    if (report.expiries.empty()) {
        html += QStringLiteral("<p>Nenhum.</p>\n");
    } else {
        html += QStringLiteral("<table>\n<tr><th>Data</th><th>Dias</th><th>CNPJ</th><th>Caixas</th></tr>\n");
        // The row class follows the days left: −2 gives critico and "venceu" in the days column,
        // 15 gives aviso and "15", 60 gives an empty class and plain text.
        for (const store::Expiry& expiry : report.expiries)
            html +=
                QStringLiteral("<tr class=\"%1\"><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(expiry.daysLeft < 0     ? QStringLiteral("critico")
                         : expiry.daysLeft <= 30 ? QStringLiteral("aviso")
                                                 : QString())
                    .arg(expiry.date.toString(Qt::ISODate))
                    .arg(expiry.daysLeft < 0 ? QStringLiteral("venceu") : QString::number(expiry.daysLeft))
                    .arg(escaped(expiry.cnpj), escaped(expiry.tills.join(QStringLiteral(", "))));
        html += QStringLiteral("</table>\n");
    }

    html += QStringLiteral("<h2 id=\"caixas\">Caixas</h2>\n<table>\n"
                           "<tr><th>Caixa</th><th>Estado</th><th>CNPJ</th><th>Modo</th><th>Série</th>"
                           "<th>Número</th><th>COD_CAIXA</th><th>Versão</th><th>Conferido em</th>"
                           "<th>Achados</th></tr>\n");
    for (const store::TillAnswer& till : report.tills) {
        // The till's own error, if there is one, comes first, then each finding; a severity other
        // than critico or aviso gets the muted grey class.
        QString findings;
        if (!till.error.isEmpty())
            findings += QStringLiteral("<li>%1</li>").arg(escaped(till.error));
        for (const store::TillFinding& f : till.findings)
            findings += QStringLiteral("<li class=\"%1\">%2 %3 (%4): %5</li>")
                            .arg(f.severity == QLatin1String("critico") ? QStringLiteral("critico")
                                 : f.severity == QLatin1String("aviso") ? QStringLiteral("aviso")
                                                                        : QStringLiteral("muted"),
                                 escaped(severityText(f.severity)), escaped(f.column), escaped(f.caption),
                                 escaped(f.message));
        // The till name fills both the row's id (caixa-<name>) and its first cell; the state cell
        // takes the unescaped badge markup.
        html += QStringLiteral("<tr id=\"caixa-%1\"><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td>"
                               "<td>%7</td><td>%8</td><td>%9</td>")
                    .arg(escaped(till.name), escaped(till.name), stateBadge(till.state), escaped(till.cnpj),
                         escaped(till.mode), escaped(till.series), escaped(till.number),
                         escaped(till.tillCode), escaped(till.version));
        // A stale answer colours the time cell amber and adds " (antiga)"; a till with no error
        // and no finding shows an em dash instead of an empty list.
        html += QStringLiteral("<td%1>%2</td><td>%3</td></tr>\n")
                    .arg(till.stale ? QStringLiteral(" class=\"aviso\"") : QString(),
                         escaped(till.checkedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))) +
                             (till.stale ? QStringLiteral(" (antiga)") : QString()),
                         findings.isEmpty() ? QStringLiteral("—")
                                            : QStringLiteral("<ul>") + findings + QStringLiteral("</ul>"));
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    // UTF-8 matches the charset the head declares.
    return html.toUtf8();
}

} // namespace cli
