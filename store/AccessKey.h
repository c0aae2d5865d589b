#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <optional>

namespace store {

// What a transmitted NFC-e's file name says of the note: its access key's
// issuer CNPJ, series and number.
struct AccessKey
{
    QByteArray cnpj; // 14 characters, alphanumeric since IN RFB 2.229/2024
    int series = 0;
    qint64 number = 0;
};

// The key of an authorised NFC-e (model 65) named "<key>-procNFe.xml" or
// "<key>-nfe.xml"; nothing for any other name. The name is all it reads: the
// file is never opened, so a folder of 100,000 notes is read in the time of
// its listing.
std::optional<AccessKey> nfceKeyOfFileName(const char* name, std::size_t length);

} // namespace store
