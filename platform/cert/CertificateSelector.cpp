#include "platform/cert/CertificateSelector.h"

QString CertificateSelector::selecionarCertificado(pdv::Dialogs&)
{
    return {}; // The certificate store comes with the pickers work.
}
