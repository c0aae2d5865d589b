#pragma once

#include <QString>

class CertificateSelector;
class QLineEdit;
class TOpenDialog;

namespace pdv {
class Dialogs;
}

// The pickers fill path and certificate inputs from dialogs. They only set the
// input's text; errors travel to the caller.
namespace pickers {

// The folder picker: starts at the input's text, or at the program's folder
// when the input is empty; a typed folder that does not exist is created, with
// its missing parents, once the technician agrees.
void pickFolder(pdv::Dialogs& dialogs, QLineEdit* input);

// Creates a folder confirmed in the folder picker. Throws "Unable to create
// directory" for an empty name or a bare name of three or more characters;
// any other failure is left for the technician to notice.
void createConfirmedFolder(const QString& folder);

// The logo picker: the file dialog remembers the last file chosen.
void pickFile(pdv::Dialogs& dialogs, TOpenDialog& dialog, QLineEdit* input);

// The certificate picker: the input gets the chosen serial number, or becomes
// empty when nothing was chosen.
void pickCertificate(pdv::Dialogs& dialogs, CertificateSelector& selector, QLineEdit* input);

} // namespace pickers
