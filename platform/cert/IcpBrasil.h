#pragma once

#include <QByteArray>
#include <QString>

// Where an ICP-Brasil certificate names its holder's CNPJ.
namespace pdv::icp {

// The otherName of the subject alternative name that holds a company's CNPJ.
inline constexpr char CnpjOid[] = "2.16.76.1.3.3";

// The CNPJ in an otherName's value as DER encodes it: [0] EXPLICIT around an
// OCTET STRING, PrintableString, UTF8String or IA5String of 14 digits (some
// authorities leave the [0] out). Empty when it holds no 14 digits.
QString cnpjFromOtherNameValue(const QByteArray& der);

// The CNPJ of a common name "COMPANY NAME:12345678000195". Empty when the name
// does not end in ':' and 14 digits.
QString cnpjFromCommonName(const QString& commonName);

} // namespace pdv::icp
