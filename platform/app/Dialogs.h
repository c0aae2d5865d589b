#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace pdv {

// One certificate as the certificate chooser lists it.
struct CertificateEntry
{
    QString issuedTo;     // the subject's common name
    QString friendlyName; // the store's nickname
    QDate expires;
};

// One finding of a check of the settings, as the findings list shows it.
struct FindingEntry
{
    enum Severity { Critical, Warning, NotChecked } severity;
    QString page;    // the tab's caption
    QString caption; // the control's caption
    QString message;
};

// Every dialog and message box the program shows goes through this interface.
// The program hands the window the real Qt dialogs; tests hand a scripted fake.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The default error report: error icon, the caption given, one OK button.
    virtual void showError(const QString& caption, const QString& text) = 0;
    // An information box with one OK button.
    virtual void showInformation(const QString& text) = 0;
    // A plain box (no icon) with one OK button.
    virtual void showPlain(const QString& text) = 0;

    // The folder chooser: opens at startFolder (or the current folder when that
    // does not exist) and lets the user pick a folder or type one that does not
    // exist yet. Returns the chosen or typed path, or nothing on cancel.
    virtual std::optional<QString> selectDirectory(const QString& title, const QString& startFolder) = 0;

    // Asked when OK is pressed in the folder chooser, with the folder picked or
    // typed: the chooser closes only when it answers true.
    using ConfirmFolder = std::function<bool(const QString& folder)>;
    // The folder chooser with a check on OK: a refused folder leaves it open,
    // with what was typed. Unless a chooser does better, each answer of
    // selectDirectory counts as one press of OK.
    virtual std::optional<QString> selectDirectoryConfirmed(const QString& title, const QString& startFolder,
                                                            const ConfirmFolder& confirm)
    {
        for (;;) {
            std::optional<QString> answer = selectDirectory(title, startFolder);
            if (!answer || !confirm || confirm(*answer))
                return answer;
        }
    }
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;

    // The file-open chooser, with no filter and no title; it starts from
    // lastFileName when that is not empty. Returns the chosen path or nothing.
    virtual std::optional<QString> openFile(const QString& lastFileName) = 0;

    // The certificate chooser. Returns the index of the chosen entry, or -1
    // when the user cancels or closes it.
    virtual int selectCertificate(const QString& title, const QString& text,
                                  const QList<CertificateEntry>& certificates) = 0;

    // The findings of a check of the settings in a list, under a summary line;
    // an empty list says that nothing was found. Returns the index of the
    // finding the user chose (Enter or a double click) to go to its control, or
    // -1 when the list is closed.
    virtual int showFindings(const QString& summary, const QList<FindingEntry>& findings) = 0;
};

} // namespace pdv
