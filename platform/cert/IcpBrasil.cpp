#include "platform/cert/IcpBrasil.h"

#include <QRegularExpression>

namespace pdv::icp {

namespace {

// 14 characters of a CNPJ: since IN RFB 2.229/2024 the first 12 may be capital
// letters (the alphanumeric CNPJ, issued from July 2026), the last 2 are digits.
// The check digits are the settings checks' business, not the store's.
bool cnpjShape(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    return shape.match(text).hasMatch();
}

// One DER element at `at`: its tag and content; false when the bytes end early
// or the length is not one DER writes.
bool readElement(const QByteArray& der, int at, unsigned char& tag, QByteArray& content)
{
    if (at + 2 > der.size())
        return false;
    tag = static_cast<unsigned char>(der[at]);
    int length = static_cast<unsigned char>(der[at + 1]);
    int start = at + 2;
    if (length & 0x80) {
        const int bytes = length & 0x7f;
        if (bytes < 1 || bytes > 3 || start + bytes > der.size())
            return false;
        length = 0;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | static_cast<unsigned char>(der[start + i]);
        start += bytes;
    }
    if (start + length > der.size())
        return false;
    content = der.mid(start, length);
    return true;
}

} // namespace

QString cnpjFromOtherNameValue(const QByteArray& der)
{
    unsigned char tag = 0;
    QByteArray content;
    if (!readElement(der, 0, tag, content))
        return {};
    if (tag == 0xa0 && !readElement(content, 0, tag, content)) // [0] EXPLICIT
        return {};
    constexpr unsigned char OctetString = 0x04, Utf8String = 0x0c, PrintableString = 0x13, Ia5String = 0x16;
    if (tag != OctetString && tag != Utf8String && tag != PrintableString && tag != Ia5String)
        return {};
    const QString text = QString::fromLatin1(content).trimmed();
    return cnpjShape(text) ? text : QString();
}

QString cnpjFromCommonName(const QString& commonName)
{
    const int colon = int(commonName.lastIndexOf(u':'));
    if (colon < 0)
        return {};
    const QString tail = commonName.mid(colon + 1).trimmed();
    return cnpjShape(tail) ? tail : QString();
}

} // namespace pdv::icp
