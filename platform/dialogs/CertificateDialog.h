#pragma once

#include "platform/app/Dialogs.h"

#include <QDialog>

class QTreeWidget;

// The certificate chooser: one row per certificate (issued to, friendly name,
// expiry date), OK and Cancel. OK needs a row selected.
class CertificateDialog final : public QDialog
{
    Q_OBJECT
public:
    CertificateDialog(const QString& title, const QString& text,
                      const QList<pdv::CertificateEntry>& certificates, QWidget* parent = nullptr);

    // The row chosen, or -1.
    int chosenIndex() const;

private:
    QTreeWidget* m_list = nullptr;
};
