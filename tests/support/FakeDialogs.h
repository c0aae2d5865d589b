#pragma once

#include "platform/app/Dialogs.h"

#include <QStringList>
#include <functional>
#include <optional>

// Dialogs scripted by a test: every box shown is recorded, and each chooser
// answers through a function the test sets (cancel when none is set).
class FakeDialogs final : public pdv::Dialogs
{
public:
    struct Box
    {
        enum Kind { Error, Information, Plain, Question } kind;
        QString caption;
        QString text;
    };

    QList<Box> boxes;
    QStringList errors() const; // texts of the error boxes, in order

    std::function<std::optional<QString>(const QString& title, const QString& start)> onSelectDirectory;
    std::function<bool(const QString& text)> onAskYesNo;
    std::function<std::optional<QString>(const QString& lastFileName)> onOpenFile;
    std::function<int(const QString& title, const QString& text, const QList<pdv::CertificateEntry>&)>
        onSelectCertificate;
    // Each findings list shown, and the choice made in it (-1 closes it; the default).
    struct FindingsList
    {
        QString summary;
        QList<pdv::FindingEntry> findings;
    };
    QList<FindingsList> findingsLists;
    std::function<int(const FindingsList&)> onShowFindings;
    // Called while an error box is "open", e.g. to see whether the window is visible.
    std::function<void(const QString& text)> onError;
    // Called while any box (error, information, plain, question) is "open".
    std::function<void(const Box& box)> onBox;

    void showError(const QString& caption, const QString& text) override;
    void showInformation(const QString& text) override;
    void showPlain(const QString& text) override;
    std::optional<QString> selectDirectory(const QString& title, const QString& startFolder) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    std::optional<QString> openFile(const QString& lastFileName) override;
    int selectCertificate(const QString& title, const QString& text,
                          const QList<pdv::CertificateEntry>& certificates) override;
    int showFindings(const QString& summary, const QList<pdv::FindingEntry>& findings) override;
};
