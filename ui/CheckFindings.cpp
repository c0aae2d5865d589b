/*
 * Turns a settings check report into the findings dialog's entries and summary line. When the
 * technician picks an entry, it switches the page control to that finding's page and focuses its
 * control. A finding's page number doubles as the page control's tab index, both for the caption
 * and for the availability check, so store::Page values have to follow the tab order.
 */
#include "ui/CheckFindings.h"

#include "platform/widgets/TRadioGroup.h"
#include "store/SettingsChecks.h"
#include "ui/Form1Controls.h"
#include "ui/SettingsBinding.h"

#include <QRadioButton>

namespace ui {

namespace {

pdv::FindingEntry::Severity entrySeverity(store::Severity severity)
{
    // Any severity outside the two listed cases, NotChecked included, reaches the NotChecked entry
    // after the switch.
    switch (severity) {
    case store::Severity::Critical:
        return pdv::FindingEntry::Critical;
    case store::Severity::Warning:
        return pdv::FindingEntry::Warning;
    case store::Severity::NotChecked:
        break;
    }
    return pdv::FindingEntry::NotChecked;
}

QString pageCaption(const Form1Controls& controls, store::Page page)
{
    return controls.PG->tabText(int(page)).trimmed();
}

QString counted(int count, const char* one, const char* many)
{
    // The singular is used only for exactly one: 1 gives "1 aviso", while 2 gives "2 avisos".
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// A radio group takes no focus itself: its chosen item does, or its first.
QWidget* focusTarget(QWidget* control)
{
    if (auto* group = qobject_cast<TRadioGroup*>(control)) {
        QRadioButton* chosen = group->button(group->itemIndex());
        // With no chosen item and no first button, the group itself takes the focus.
        return chosen ? chosen : group->button(0) ? group->button(0) : control;
    }
    return control;
}

} // namespace

pdv::FindingEntry findingEntry(const Form1Controls& controls, const store::Finding& finding)
{
    QString page = pageCaption(controls, finding.page());
    if (!controls.PG->isPageAvailable(int(finding.page())))
        page += QStringLiteral(" (indisponível)");
    return {entrySeverity(finding.severity), page, finding.caption(), finding.message};
}

QString findingsSummary(const store::CheckReport& report)
{
    // Example: 0 critical, 0 warnings and 2 unchecked give "Nenhum problema encontrado nas
    // configurações da tela; 2 valores não conferidos neste caixa.", while 1 critical and 3
    // warnings give "1 problema crítico, 3 avisos nas configurações da tela."
    const auto [critical, warnings, unchecked] = store::countFindings(report);
    if (report.findings.empty())
        return QStringLiteral("Nenhum problema encontrado nas configurações da tela.");
    QStringList counts;
    if (critical)
        counts << counted(critical, "problema crítico", "problemas críticos");
    if (warnings)
        counts << counted(warnings, "aviso", "avisos");
    if (unchecked)
        counts << counted(unchecked, "valor não conferido neste caixa", "valores não conferidos neste caixa");
    QString text = counts.join(QStringLiteral(", "));
    if (!critical && !warnings)
        text = QStringLiteral("Nenhum problema encontrado nas configurações da tela; ") + text;
    else
        text += QStringLiteral(" nas configurações da tela");
    return text + u'.';
}

void goToFinding(Form1Controls& controls, const store::Finding& finding, pdv::Dialogs& dialogs)
{
    const int page = int(finding.page());
    if (!controls.PG->isPageAvailable(page)) {
        dialogs.showInformation(
            QStringLiteral("\"%1\" está na página \"%2\", que as configurações escolhidas deixam "
                           "indisponível.")
                .arg(finding.caption(), pageCaption(controls, finding.page())));
        return;
    }
    controls.PG->setCurrentIndex(page);
    // A column with no control leaves its page shown without moving the focus.
    if (QWidget* control = controlOf(controls, *finding.column))
        focusTarget(control)->setFocus(Qt::OtherFocusReason);
}

void showFindings(Form1Controls& controls, const store::CheckReport& report, pdv::Dialogs& dialogs)
{
    QList<pdv::FindingEntry> entries;
    for (const store::Finding& finding : report.findings)
        entries << findingEntry(controls, finding);
    const int chosen = dialogs.showFindings(findingsSummary(report), entries);
    // Only an index inside the report leads anywhere, so a negative answer from the dialog does
    // nothing.
    if (chosen >= 0 && chosen < int(report.findings.size()))
        goToFinding(controls, report.findings[size_t(chosen)], dialogs);
}

} // namespace ui
