/*
 * Recognises an authorised NFC-e by its file name alone and takes the issuer's CNPJ, series and
 * number from fixed positions of the key.
 */
#include "store/AccessKey.h"

#include <QByteArrayView>

namespace store {

namespace {

// Callers must make sure text holds at least from + count characters; nothing here checks the
// length.
bool digitsAt(const char* text, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

qint64 numberAt(const char* text, int from, int count)
{
    qint64 number = 0;
    for (int i = from; i < from + count; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

} // namespace

// The 44 characters of the key (NF-e/NFC-e layout, "chave de acesso"): UF (2),
// year and month (4), the issuer's CNPJ (14), model (2), series (3), number (9),
// emission type (1), code (8), check digit (1).
std::optional<AccessKey> nfceKeyOfFileName(const char* name, std::size_t length)
{
    constexpr std::size_t key = 44;
    static const QByteArray suffixes[] = {QByteArrayLiteral("-procNFe.xml"), QByteArrayLiteral("-nfe.xml")};
    bool named = false;
    for (const QByteArray& suffix : suffixes)
        named =
            named || (length == key + std::size_t(suffix.size()) &&
                      QByteArrayView(name + key, suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0);
    // The length test above guarantees 44 key bytes, so every index below is in range; the model
    // at 20-21 must read 65.
    if (!named || !digitsAt(name, 0, 6) || !digitsAt(name, 20, 24) || name[20] != '6' || name[21] != '5')
        return std::nullopt;
    for (int i = 6; i < 20; ++i) {
        const char ch = name[i];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')))
            return std::nullopt;
    }
    // Series spans 22-24 and number 25-33, so both fit: at most 999 and 999,999,999.
    return AccessKey{QByteArray(name + 6, 14), int(numberAt(name, 22, 3)), numberAt(name, 25, 9)};
}

} // namespace store
