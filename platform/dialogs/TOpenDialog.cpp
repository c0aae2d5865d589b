/*
 * Opens the file dialog from the last file and keeps a new choice.
 */
#include "platform/dialogs/TOpenDialog.h"

#include "platform/app/Dialogs.h"

bool TOpenDialog::execute(pdv::Dialogs& dialogs)
{
    const std::optional<QString> chosen = dialogs.openFile(m_fileName);
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}
