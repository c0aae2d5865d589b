/*
 * Implements pdv::Dialogs with modal Qt dialogs over the active window. The message boxes are in
 * QtDialogs.cpp and the choosers in QtChooserDialogs.cpp.
 */
#pragma once

#include "platform/app/Dialogs.h"

// The real dialogs of the program, over Qt's widgets.
class QtDialogs final : public pdv::Dialogs
{
public:
    void showError(const QString& caption, const QString& text) override;
    void showInformation(const QString& text) override;
    void showPlain(const QString& text) override;
    std::optional<QString> selectDirectory(const QString& title, const QString& startFolder) override;
    std::optional<QString> selectDirectoryConfirmed(const QString& title, const QString& startFolder,
                                                    const ConfirmFolder& confirm) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    // Gives the full path chosen, or nothing on cancel.
    std::optional<QString> openFile(const QString& lastFileName) override;
    int selectCertificate(const QString& title, const QString& text,
                          const QList<pdv::CertificateEntry>& certificates) override;
    // Gives the index of the finding activated, or -1 when the list was closed.
    int showFindings(const QString& summary, const QList<pdv::FindingEntry>& findings) override;
};
