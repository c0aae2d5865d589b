/*
 * Fills path and certificate line edits from dialogs, replacing the input's whole text only once
 * something was chosen. The folder picker hands the dialog a confirm callback that accepts an
 * existing folder at once and asks before accepting a missing one. After the dialog returns, a
 * missing folder goes through createConfirmedFolder before the input is touched, so a creation
 * error leaves the input as it was.
 */
#include "ui/Pickers.h"

#include "controls/WholeText.h"
#include "core/Error.h"
#include "platform/app/Dialogs.h"
#include "platform/dialogs/CertificateSelector.h"
#include "platform/dialogs/TOpenDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace pickers {

namespace {

// True when the name holds a path separator: '/' on every platform, and on Windows also a
// backslash or a drive colon, so "C:" counts there.
bool hasSeparator(const QString& folder)
{
    if (folder.contains(u'/'))
        return true;
#ifdef Q_OS_WIN
    if (folder.contains(u'\\') || folder.contains(u':'))
        return true;
#endif
    return false;
}

} // namespace

void pickFolder(pdv::Dialogs& dialogs, QLineEdit* input)
{
    const QString text = input->text();
    const QString start = text.isEmpty() ? QCoreApplication::applicationDirPath() : text;

    const auto confirm = [&dialogs](const QString& folder) {
        if (QFileInfo(folder).isDir())
            return true;
        return dialogs.askYesNo(QStringLiteral("Confirm"),
                                QStringLiteral("The specified directory does not exist. Create it?"));
    };
    const std::optional<QString> chosen =
        dialogs.selectDirectoryConfirmed(QStringLiteral("Select Directory"), start, confirm);
    if (!chosen)
        return;
    if (!QFileInfo(*chosen).isDir())
        createConfirmedFolder(*chosen);
    setWholeText(*input, *chosen);
}

void createConfirmedFolder(const QString& folder)
{
    // Names shorter than three characters pass without a separator: "ab" is created under the
    // current folder, while "abc" throws.
    if (folder.isEmpty() || (folder.size() >= 3 && !hasSeparator(folder)))
        throw pdv::Error(QStringLiteral("Unable to create directory"));
    QDir().mkpath(folder); // a failure here shows no error: the typed path still fills the input
}

void pickFile(pdv::Dialogs& dialogs, TOpenDialog& dialog, QLineEdit* input)
{
    if (dialog.execute(dialogs))
        setWholeText(*input, dialog.fileName());
}

void pickCertificate(pdv::Dialogs& dialogs, CertificateSelector& selector, QLineEdit* input)
{
    setWholeText(*input, selector.selecionarCertificado(dialogs));
}

} // namespace pickers
