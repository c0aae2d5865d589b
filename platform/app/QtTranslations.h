#pragma once

class QCoreApplication;

namespace pdv {

// The program speaks only Brazilian Portuguese, whatever the till's locale: Qt's
// own texts (the edit boxes' context menu, standard buttons, file dialogs, the
// command-line parser's errors) come from Qt's pt_BR catalogue. A till without
// the catalogue keeps Qt's English texts; nothing else changes.
// Returns whether the catalogue was found.
bool installQtTranslations(QCoreApplication& application);

} // namespace pdv
