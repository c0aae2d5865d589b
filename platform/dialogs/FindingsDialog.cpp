/*
 * Shows the result of a settings check: a summary label and, when there are findings, one row for
 * each. The row index equals the finding's position in the list. Activating a row with Enter or a
 * double click records that index and accepts the dialog. Close only rejects, so chosenIndex stays
 * -1. With no findings the list is hidden, Close becomes the default button, and the dialog
 * shrinks to the summary.
 */
#include "platform/dialogs/FindingsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Critical and Warning get their standard icons; NotChecked, and any other value, falls through to
// the question icon.
QIcon severityIcon(pdv::FindingEntry::Severity severity)
{
    QStyle* style = QApplication::style();
    switch (severity) {
    case pdv::FindingEntry::Critical:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case pdv::FindingEntry::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case pdv::FindingEntry::NotChecked:
        break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxQuestion);
}

// The labels match the icons: NotChecked, or any value not matched above, reads "Não conferido".
QString severityText(pdv::FindingEntry::Severity severity)
{
    switch (severity) {
    case pdv::FindingEntry::Critical:
        return QStringLiteral("Crítico");
    case pdv::FindingEntry::Warning:
        return QStringLiteral("Aviso");
    case pdv::FindingEntry::NotChecked:
        break;
    }
    return QStringLiteral("Não conferido");
}

} // namespace

FindingsDialog::FindingsDialog(const QString& summary, const QList<pdv::FindingEntry>& findings,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindingsDialog"));
    setWindowTitle(QStringLiteral("Conferir"));
    resize(860, 360);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("FindingsSummary"));
    // Messages quote what was typed: shown as typed, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The hint about Enter and double click is added only when there are rows to act on.
    label->setText(findings.isEmpty() ? summary
                                      : summary + QStringLiteral("\nEnter ou um duplo clique num achado "
                                                                 "mostra o controle que o tem."));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FindingsList"));
    m_list->setAccessibleName(QStringLiteral("Achados"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing, so Enter on a row activates it instead of starting an edit.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({QStringLiteral("Gravidade"), QStringLiteral("Página"),
                             QStringLiteral("Controle"), QStringLiteral("Mensagem")});
    for (const pdv::FindingEntry& finding : findings) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setIcon(0, severityIcon(finding.severity));
        row->setText(0, severityText(finding.severity));
        row->setText(1, finding.page);
        row->setText(2, finding.caption);
        row->setText(3, finding.message);
        // The tooltip shows the whole message when the column cuts it off.
        row->setToolTip(3, finding.message);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // Without findings only the summary and the button stay visible.
    m_list->setHidden(findings.isEmpty());
    // Preselecting the first row lets Enter activate it straight away.
    if (!findings.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Enter and a double click both activate a row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Records the row's position, which is also the finding's position in the list.
        m_chosen = m_list->indexOfTopLevelItem(item);
        accept();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // Enter on a row goes to its control, not to "Fechar"; with no row, Enter closes the list.
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("&Fechar"));
    // Close must not take Enter when it has focus, or Enter would close the list instead of
    // activating a row.
    close->setAutoDefault(false);
    // Only a list without findings makes Close the default.
    close->setDefault(findings.isEmpty());
    // Close emits rejected, so m_chosen keeps its -1.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // With the list hidden, the height is fixed to what the label and button need.
    if (findings.isEmpty())
        setFixedHeight(sizeHint().height());
    // Focus on the list sends arrow keys and Enter to the rows.
    m_list->setFocus();
}
