#pragma once

#include <QString>

namespace pdv {
class Dialogs;
}

// Stand-in for the invoice component's certificate selection: lets the
// technician choose a personal certificate and gives back its serial number as
// upper-case hexadecimal, or empty text when nothing was chosen.
class CertificateSelector
{
public:
    QString selecionarCertificado(pdv::Dialogs& dialogs);
};
