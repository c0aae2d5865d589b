/*
 * Builds a modal chooser that shows the given certificates as tree rows, in the order given. A
 * row's index among the top-level items equals the entry's position in the certificates list, so
 * chosenIndex leads straight back to the caller's entry. OK is enabled only while a row is
 * selected. The first row starts selected, and a double click accepts.
 */
#include "platform/dialogs/CertificateDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CertificateDialog::CertificateDialog(const QString& title, const QString& text,
                                     const QList<pdv::CertificateEntry>& certificates, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CertificateDialog"));
    setWindowTitle(title);
    resize(560, 320);

    auto* label = new QLabel(this);
    // The text is shown as given and is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("certificateList"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({tr("Issued to"), tr("Friendly name"), tr("Expiration date")});
    // The default locale formats each expiry date in its short form.
    const QLocale locale;
    for (const pdv::CertificateEntry& certificate : certificates) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, certificate.issuedTo);
        row->setText(1, certificate.friendlyName);
        row->setText(2, locale.toString(certificate.expires, QLocale::ShortFormat));
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK only makes sense with a certificate selected.
    auto updateOk = [this, ok] { ok->setEnabled(chosenIndex() >= 0); };
    // Each change of selection enables or disables OK again.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, updateOk);
    // Selecting the first row lets OK start enabled; with no certificates there is no row to
    // select.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Runs once here, because the selection signal never fires for an empty list, and OK must then
    // start disabled.
    updateOk();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

int CertificateDialog::chosenIndex() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // Returns -1 when nothing is selected, else the row's position, which matches the
    // certificate's position in the list.
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}
