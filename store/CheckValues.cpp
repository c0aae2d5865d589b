/*
 * Turns settings-row fields and typed texts into the forms the checks compare: whole numbers,
 * unpadded text, serial bytes and CNPJ characters. RowValues keeps only a reference to the row, so
 * the row must outlive it. The free functions keep no state beyond their compiled patterns.
 */
#include "store/CheckValues.h"

#include "platform/db/Value.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsRow.h"

#include <QRegularExpression>

namespace store {

QString RowValues::text(const Column& column) const
{
    const StoredValue value = m_row.field(column.name());
    QString text = value.asString();
    // Only trailing spaces of a fixed-width column are dropped; leading ones stay.
    if (value.column().fixed) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ')
            --end;
        text.truncate(end);
    }
    return text;
}

std::optional<qint64> RowValues::number(const Column& column) const
{
    const StoredValue value = m_row.field(column.name());
    // NULL gives nothing before any type test; integers and booleans are taken directly, true as
    // 1; any other type is parsed from its trimmed text.
    if (db::isNull(value.value()))
        return std::nullopt;
    if (const auto* number = std::get_if<qint64>(&value.value()))
        return *number;
    if (const auto* flag = std::get_if<bool>(&value.value()))
        return *flag ? 1 : 0;
    return wholeNumber(text(column).trimmed());
}

std::optional<qint64> wholeNumber(const QString& text)
{
    // No plus sign or spaces pass; twenty nines pass the pattern but fail toLongLong's ok flag.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

bool allDigits(const QString& text)
{
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    // The loop accepts empty text, so it is refused here, as in the two functions below.
    return !text.isEmpty();
}

bool lettersAndDigits(const QString& text)
{
    for (QChar ch : text) {
        const bool ascii =
            (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
        if (!ascii)
            return false;
    }
    return !text.isEmpty();
}

bool lettersDigitsAndHyphens(const QString& text)
{
    // Hyphens may stand anywhere, so "--" alone passes.
    for (QChar ch : text)
        if (ch != u'-' && !lettersAndDigits(QString(ch)))
            return false;
    return !text.isEmpty();
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    return digits;
}

QString characterCount(const QString& text)
{
    const int count = int(text.size());
    return count == 1 ? QStringLiteral("1 caractere") : QStringLiteral("%1 caracteres").arg(count);
}

bool isWindowsPath(const QString& text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    // Any backslash anywhere counts, so "a\b" is a Windows path, as is a bare "C:".
    return drive.match(text).hasMatch() || text.startsWith(QStringLiteral("\\\\")) || text.contains(u'\\');
}

bool isWindowsPort(const QString& text)
{
    static const QRegularExpression port(QStringLiteral("^(\\\\\\\\\\.\\\\)?(COM|LPT|USB)[0-9]+:?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return port.match(text.trimmed()).hasMatch();
}

bool isLocalAbsolutePath(const QString& text)
{
    return text.startsWith(u'/');
}

int daysLeft(const QDateTime& now, const QDateTime& end)
{
    // e.g. -3600 seconds gives -((3600 + 86399) / 86400) = -1; 90000 gives 1.
    const qint64 seconds = now.secsTo(end);
    constexpr qint64 day = 24 * 60 * 60;
    // Rounded towards minus infinity, so that a certificate ended an hour ago has -1.
    return int(seconds >= 0 ? seconds / day : -((-seconds + day - 1) / day));
}

std::optional<QByteArray> serialBytes(const QString& text)
{
    QString hex;
    for (QChar ch : text) {
        if (ch == u' ' || ch == u':')
            continue;
        const bool digit =
            (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
        if (!digit)
            return std::nullopt;
        hex += ch;
    }
    if (hex.isEmpty())
        return std::nullopt;
    // An odd count gets a leading zero: "A1B" becomes 0A 1B.
    if (hex.size() % 2)
        hex.prepend(u'0');
    return QByteArray::fromHex(hex.toLatin1());
}

QString cnpjCharacters(const QString& text)
{
    QString cnpj;
    for (QChar ch : text) {
        if (ch == u'.' || ch == u'/' || ch == u'-' || ch.isSpace())
            continue;
        cnpj += ch.toUpper();
    }
    return cnpj;
}

bool isCnpjShape(const QString& cnpj)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    return shape.match(cnpj).hasMatch();
}

namespace {

// One check digit over `base`: weights 2..9 from the rightmost character, then
// again from 2; a remainder below 2 gives 0.
int cnpjCheckDigit(const QString& base)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        sum += (base[i].unicode() - 48) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // e.g. a sum of 100 leaves 1, giving 0; 105 leaves 6, giving 5.
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

} // namespace

bool cnpjCheckDigitsRight(const QString& cnpj)
{
    if (!isCnpjShape(cnpj))
        return false;
    const int first = cnpjCheckDigit(cnpj.left(12));
    // The second digit weighs the first one too, so they are found in order.
    const int second = cnpjCheckDigit(cnpj.left(12) + QChar(u'0' + first));
    return cnpj[12] == QChar(u'0' + first) && cnpj[13] == QChar(u'0' + second);
}

QString cnpjRoot(const QString& cnpj)
{
    // No shape check: text shorter than 8 comes back whole.
    return cnpj.left(8);
}

QString cnpjText(const QString& digits)
{
    // Punctuated or lower-case text fails the shape and comes back as given.
    if (!isCnpjShape(digits))
        return digits;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

} // namespace store
