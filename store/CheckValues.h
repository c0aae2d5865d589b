#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// Reading a settings row's values the way the checks judge them, and the small
// facts about texts that several checks share.
namespace store {

class SettingsRow;
struct Column;

class RowValues
{
public:
    explicit RowValues(const SettingsRow& row) : m_row(row) {}

    // The value as text; NULL reads as empty, a CHAR column's padding is dropped.
    QString text(const Column& column) const;
    // The value as a whole number; nothing for NULL or a text that is not one.
    std::optional<qint64> number(const Column& column) const;

private:
    const SettingsRow& m_row;
};

// "123", "-4", "007": a whole number that fits 64 bits, nothing else.
std::optional<qint64> wholeNumber(const QString& text);
bool allDigits(const QString& text);
bool lettersAndDigits(const QString& text);        // ASCII letters and digits only
bool lettersDigitsAndHyphens(const QString& text); // ASCII letters, digits and '-' only
QString digitsOf(const QString& text);
// "1 caractere", "12 caracteres": how a secret is described instead of shown.
QString characterCount(const QString& text);

// "C:\NFCe\PDF", "\\servidor\pasta", "D:/xml": a path only Windows can name.
bool isWindowsPath(const QString& text);
// "COM1", "LPT2", "\\.\COM3", "USB001": a port only Windows can name.
bool isWindowsPort(const QString& text);
bool isLocalAbsolutePath(const QString& text);

// Whole days from `now` to `end`, counted down (a certificate ending in 10 days
// and 3 hours has 10 days left); negative once it has ended.
int daysLeft(const QDateTime& now, const QDateTime& end);

// A certificate serial as typed or chosen ("0A1B2C", "0a:1b:2c", "0A 1B 2C")
// as bytes; nothing when it is not hexadecimal.
std::optional<QByteArray> serialBytes(const QString& text);

// A CNPJ as stored or typed ("12.345.678/0001-95", "12.ABC.345/01DE-35") with
// its punctuation dropped and its letters made capitals: the 14 characters the
// check digits are computed on.
QString cnpjCharacters(const QString& text);
// Whether `cnpj` (cnpjCharacters' form) has the CNPJ's shape: 12 characters
// A-Z or 0-9 and 2 digits. Since IN RFB 2.229/2024 the first 12 may be letters;
// a numeric CNPJ keeps its shape.
bool isCnpjShape(const QString& cnpj);
// Whether the check digits of a CNPJ of that shape are right (rejection 207):
// each character counts as its ASCII code minus 48 ('A' is 17), modulo 11 with
// the weights 2 to 9 from the right, as for the numeric form (IN RFB 2.229/2024).
bool cnpjCheckDigitsRight(const QString& cnpj);
// The CNPJ's root, its first 8 characters: the company, whatever the branch.
// SEFAZ compares only this with the certificate's (rejection 213).
QString cnpjRoot(const QString& cnpj);

// "12.345.678/0001-95" for 14 characters of the CNPJ's shape, the text unchanged otherwise.
QString cnpjText(const QString& digits);

} // namespace store
