#pragma once

#include <QString>

namespace pdv {
class Dialogs;
}

// The window's file-open dialog: no filter, no title, no start folder; it keeps
// the file chosen last for the life of the window and starts from it next time.
class TOpenDialog
{
public:
    // True when a file was chosen; fileName() then gives its full path.
    bool execute(pdv::Dialogs& dialogs);
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
};
