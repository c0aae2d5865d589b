#pragma once

#include <QByteArray>
#include <QString>

// Where an ICP-Brasil certificate names its holder's CNPJ.
namespace pdv::icp {

// The otherName of the subject alternative name that holds a company's CNPJ.
inline constexpr char CnpjOid[] = "2.16.76.1.3.3";

// The CNPJ in an otherName's value as DER encodes it: [0] EXPLICIT around an
// OCTET STRING, PrintableString, UTF8String or IA5String of the 14 characters
// of a CNPJ, numeric or alphanumeric (IN RFB 2.229/2024) (some authorities
// leave the [0] out). Empty when it holds no CNPJ.
QString cnpjFromOtherNameValue(const QByteArray& der);

// The CNPJ of a common name "COMPANY NAME:12345678000195" (or an alphanumeric
// "...:12ABC34501DE35"). Empty when the name does not end in ':' and a CNPJ.
QString cnpjFromCommonName(const QString& commonName);

} // namespace pdv::icp
