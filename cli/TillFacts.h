#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace store {
class SettingsRow;
struct IssuerFacts;
struct CheckReport;
} // namespace store

namespace cli {

// What a fleet report (pdvconfig frota) needs of one till's check, written by
// conferir --json under "caixa": the issuer's CNPJ, the NFC-e series and next
// number, the till's number, the mode and environment, the certificate's end,
// and who checked when (machine, program version, time). Without a row (the
// check could not read one), only the last three.
QJsonObject tillFacts(const store::SettingsRow* stored, const store::IssuerFacts* issuer,
                      const store::CheckReport* report,
                      const QDateTime& checkedAt = QDateTime::currentDateTime());

} // namespace cli
