/*
 * The Qt choosers behind pdv::Dialogs, each run modally over the active window. The folder,
 * certificate and findings dialogs come from this program. Picking a file uses QFileDialog. A
 * cancel gives an empty optional or -1.
 */
#include "platform/dialogs/QtDialogs.h"

#include "platform/dialogs/CertificateDialog.h"
#include "platform/dialogs/FindingsDialog.h"
#include "platform/dialogs/FolderDialog.h"

#include <QApplication>
#include <QFileDialog>

std::optional<QString> QtDialogs::selectDirectory(const QString& title, const QString& startFolder)
{
    // An empty confirmation makes the folder dialog accept without asking anything.
    return selectDirectoryConfirmed(title, startFolder, {});
}

std::optional<QString> QtDialogs::selectDirectoryConfirmed(const QString& title, const QString& startFolder,
                                                           const ConfirmFolder& confirm)
{
    FolderDialog dialog(title, startFolder, confirm, QApplication::activeWindow());
    // A rejection, including one caused by a failing confirmation, gives no folder; a thrown
    // exception passes through exec.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.folder();
}

std::optional<QString> QtDialogs::openFile(const QString& lastFileName)
{
    const QString chosen =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), lastFileName);
    // QFileDialog returns an empty text when cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

int QtDialogs::selectCertificate(const QString& title, const QString& text,
                                 const QList<pdv::CertificateEntry>& certificates)
{
    CertificateDialog dialog(title, text, certificates, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.chosenIndex();
}

int QtDialogs::showFindings(const QString& summary, const QList<pdv::FindingEntry>& findings)
{
    FindingsDialog dialog(summary, findings, QApplication::activeWindow());
    // The result code is not used: chosenIndex is -1 unless a row was activated.
    dialog.exec();
    return dialog.chosenIndex();
}
