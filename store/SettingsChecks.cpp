/*
 * Checks the one settings row against a fixed table of rules and gathers what fails into a report.
 * checkSettings first refuses a table with no row, or a row that lacks any catalogue column. It
 * then builds one CheckContext and walks checkTable() in order, skipping each rule whose Condition
 * does not hold on the row's values. Each test returns nothing when its rule holds. Otherwise it
 * returns a Fault, whose detail fills the rule's message, or a NotChecked outcome, which is
 * reported apart from any severity. The certificate tests share a single lookup cached in the
 * context, and in NFC-e mode the report also carries that certificate's days left, end date, CNPJ
 * and any unreadable-store text.
 */
#include "store/SettingsChecks.h"

#include "core/Error.h"
#include "store/AccessKey.h"
#include "store/CheckValues.h"
#include "store/SettingsRow.h"
#include "store/TillEnvironment.h"

#include <QHash>
#include <cstdlib>

namespace store {

// What every test of one checkSettings call reads: the row's values, the issuer's facts, the till
// to ask about paths, devices, the clock and the certificate store, and the run's options. A
// context lives for one call, so the certificate it caches is looked up at most once per run.
class CheckContext
{
public:
    CheckContext(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                 const CheckOptions& options)
        : values(row), issuer(issuer), till(till), options(options)
    {}

    // Built from the row; tests read a column's stored text or number through it, and applies()
    // reads conditions from it.
    RowValues values;
    const IssuerFacts& issuer;
    TillEnvironment& till;
    const CheckOptions& options;

    // The certificate the settings name, looked up once for all its checks.
    struct CertificateLookup
    {
        // Set whenever facts is empty: a Fault for an empty, non-hexadecimal or unfound serial or
        // an error from the store, NotChecked when the store cannot be read.
        std::optional<Outcome> problem; // why there is no certificate to look at
        std::optional<CertificateFacts> facts;
        // Empty unless UnreadableStore was thrown; checkSettings copies it into the report's
        // unknown field in NFC-e mode.
        QString unreadable; // the store could not be read at all
    };
    // The first call fills m_certificate; every later call returns that same lookup, problem
    // included.
    const CertificateLookup& certificate();

private:
    // Empty until certificate() first runs.
    std::optional<CertificateLookup> m_certificate;
};

namespace {

const Column& col(const char* name)
{
    return column(QString::fromLatin1(name));
}

Condition always()
{
    return {};
}

// Holds when the column's number, NULL read as 0, equals value (see applies).
Condition when(const char* name, qint64 value)
{
    return {Condition::Equals, &col(name), value};
}

// The opposite of when(): unless("IMPRESSORA_TIPO", 0) runs the printer rule for any type but 0,
// and a NULL type, read as 0, skips it.
Condition unless(const char* name, qint64 value)
{
    return {Condition::Differs, &col(name), value};
}

// NFCE_SAT: 0 issues NFC-e, 1 drives a SAT device.
Condition nfceMode()
{
    return when("NFCE_SAT", 0);
}

Condition satMode()
{
    return when("NFCE_SAT", 1);
}

// A YesNo column reads 0 for "Sim".
Condition switchedOn(const char* name)
{
    return when(name, 0);
}

// A Fault with no severity of its own, so checkSettings falls back to the rule's severity from the
// table.
std::optional<Outcome> fault(const QString& detail)
{
    return Outcome{Outcome::Fault, detail};
}

// checkSettings reports this as NotChecked whatever the rule's severity, and writes its detail
// after "Não conferido: " instead of the rule's message.
std::optional<Outcome> notChecked(const QString& detail)
{
    return Outcome{Outcome::NotChecked, detail};
}

// What a test returns when its rule holds; checkSettings then records nothing for that rule.
const std::optional<Outcome> passes = std::nullopt;

QString quotedPath(const QString& path)
{
    return u'"' + path + u'"';
}

// Never "não existe" for what this user may only not see.
QString forbidden(const QString& path)
{
    return QStringLiteral("%1: o usuário que confere não tem permissão para chegar a esse caminho")
        .arg(quotedPath(path));
}

// Turned to local time first, so the date shown is the till's calendar day.
QString dateText(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// ---- the tests, each for the column its row names

std::optional<Outcome> wholeNumberInRange(CheckContext& c, const Column& column)
{
    // Reads the stored text rather than the number, so an empty value and a non-numeric one get
    // their own messages; with a range of 1 to 999999999, a stored 0 yields "0 está fora de 1 a
    // 999999999".
    const QString text = c.values.text(column);
    if (text.isEmpty())
        return fault(QStringLiteral("está vazio"));
    const std::optional<qint64> number = wholeNumber(text);
    if (!number)
        return fault(QStringLiteral("\"%1\" não é um número inteiro").arg(text));
    if (!column.range.contains(*number))
        return fault(QStringLiteral("%1 está fora de %2 a %3")
                         .arg(*number)
                         .arg(column.range.min)
                         .arg(column.range.max));
    return passes;
}

std::optional<Outcome> oneOfTheItems(CheckContext& c, const Column& column)
{
    // Compared without regard to case, so a stored "sp" matches an item "SP"; the texts come from
    // the column's items in the catalogue.
    const QString text = c.values.text(column);
    if (text.isEmpty())
        return fault(QStringLiteral("está vazio"));
    for (const char* item : column.items)
        if (text.compare(QString::fromUtf8(item), Qt::CaseInsensitive) == 0)
            return passes;
    return fault(QStringLiteral("\"%1\" não é um deles").arg(text));
}

std::optional<Outcome> anIndexOfTheItems(CheckContext& c, const Column& column)
{
    // Passes when the stored number names an item; itemText gives empty text outside the list, so
    // 2 against a two-item list fails. Empty text is told apart from an unknown value.
    const std::optional<qint64> index = c.values.number(column);
    if (index && !column.itemText(*index).isEmpty())
        return passes;
    if (c.values.text(column).isEmpty())
        return fault(QStringLiteral("está vazio"));
    return fault(QStringLiteral("o valor gravado (%1) não é nenhuma das opções").arg(c.values.text(column)));
}

// The fault's detail is the text of the chosen item, so the rule's message names it; contingency
// fills "Forma de emissão em %1" with item 1's text.
std::optional<Outcome> isItem(CheckContext& c, const Column& column, qint64 item)
{
    if (c.values.number(column) == item)
        return fault(column.itemText(item));
    return passes;
}

// Produção (0) is the only environment whose notes have fiscal value.
std::optional<Outcome> production(CheckContext& c, const Column& column)
{
    // An unknown or empty value is reported first, its own detail wrapped after "desconhecido: ".
    if (const std::optional<Outcome> unknown = anIndexOfTheItems(c, column))
        return fault(QStringLiteral("desconhecido: %1").arg(unknown->detail));
    // Only index 1 is refused by value; any other known index passes.
    if (c.values.number(column) == 1)
        return fault(QStringLiteral("%1: as notas emitidas não têm valor fiscal").arg(column.itemText(1)));
    return passes;
}

// Series 890 to 999 are reserved for other emission types (rejection 266).
std::optional<Outcome> nfceSeries(CheckContext& c, const Column& column)
{
    // Range and format faults come first, so the number read below is taken only after the text
    // proved a whole number within the column's range.
    if (const std::optional<Outcome> wrong = wholeNumberInRange(c, column))
        return wrong;
    const qint64 series = *c.values.number(column);
    // A series above 889 that the column's range lets through is refused here instead.
    if (series > 889)
        return fault(
            QStringLiteral("%1 está entre 890 e 999, reservadas a outros tipos de emissão").arg(series));
    return passes;
}

std::optional<Outcome> contingency(CheckContext& c, const Column& column)
{
    return isItem(c, column, 1);
}

std::optional<Outcome> tokenId(CheckContext& c, const Column& column)
{
    // The messages give only the character count, never the value, as the catalogue marks this
    // column secret.
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("vazio"));
    if (!allDigits(value))
        return fault(QStringLiteral("tem %1; o ID do CSC só tem algarismos").arg(characterCount(value)));
    if (value.size() > 6)
        return fault(
            QStringLiteral("tem %1; o ID do CSC tem de 1 a 6 algarismos").arg(characterCount(value)));
    return passes;
}

std::optional<Outcome> token(CheckContext& c, const Column& column)
{
    // Like the ID, the CSC appears in messages only as a count of its characters.
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("vazio"));
    // SEFAZ portals issue the CSC bare (16 to 32 characters) or in the
    // hyphenated form of a UUID (36): both are the CSC as issued.
    if (!lettersDigitsAndHyphens(value))
        return fault(
            QStringLiteral("tem %1, e não só letras, algarismos e hífens").arg(characterCount(value)));
    // A bare 16-character CSC passes, as does the 36-character hyphenated form; 15 or 37
    // characters fail.
    if (value.size() < 16 || value.size() > 36)
        return fault(QStringLiteral("tem %1; o CSC tem de 16 a 36").arg(characterCount(value)));
    return passes;
}

// Only the length is judged, from 8 to 32; the message gives the count, not the code.
std::optional<Outcome> satActivationCode(CheckContext& c, const Column& column)
{
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("vazio"));
    if (value.size() < 8 || value.size() > 32)
        return fault(QStringLiteral("tem %1; o código de ativação tem de 8 a 32").arg(characterCount(value)));
    return passes;
}

std::optional<Outcome> notEmpty(CheckContext& c, const Column& column)
{
    // Trimmed first, so a value of spaces alone counts as empty.
    if (c.values.text(column).trimmed().isEmpty())
        return fault(QStringLiteral("vazio"));
    return passes;
}

// "5102" passes; "6102", "510" and "51a2" fail, and the whole stored value goes back as detail for
// cfop to wrap.
std::optional<Outcome> cfopFormat(CheckContext& c, const Column& column)
{
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (value.size() != 4 || !allDigits(value) || value[0] != u'5')
        return fault(QStringLiteral("\"%1\" não é").arg(value));
    return passes;
}

// The sale CFOPs an NFC-e accepts (rejection 725, "NFC-e com CFOP inválido").
std::optional<Outcome> cfop(CheckContext& c, const Column& column)
{
    // Built once, on the first call; its joined text also goes into the fault message.
    static const QStringList accepted = {
        QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
        QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"),
        QStringLiteral("5656"), QStringLiteral("5667"), QStringLiteral("5933")};
    // The format is checked in both modes, as the rule applies always().
    if (const std::optional<Outcome> wrong = cfopFormat(c, column))
        return fault(QStringLiteral("tem de ter quatro algarismos e começar por 5: %1").arg(wrong->detail));
    const QString value = c.values.text(column);
    // Outside NFC-e mode, any well-formed 5xxx passes; a NULL mode reads as 0, NFC-e. So 5949
    // passes in SAT mode but fails in NFC-e mode.
    if (c.values.number(col("NFCE_SAT")).value_or(0) != 0 || accepted.contains(value))
        return passes;
    return fault(QStringLiteral("%1 não está entre os de venda que a NFC-e aceita (%2)")
                     .arg(value, accepted.join(QStringLiteral(", "))));
}

// What a path of the settings must name on this till, and how to say it does not.
struct PathRule
{
    // The kind pathKind must report for the path to pass.
    PathKind kind;
    const char* notThatKind; // "não é uma pasta"
    const char* otherSystem; // "é um caminho do Windows"
    const char* notAbsolute; // "não é um caminho completo"
    // Tested before anything on this till is looked at, so a path of another system is never
    // looked up.
    bool (*isOtherSystem)(const QString&);
};

// The device rule also recognises a Windows port name, not only a Windows path.
bool isWindowsPathOrPort(const QString& path)
{
    return isWindowsPort(path) || isWindowsPath(path);
}

// The three rules differ in the kind they want, the words of their messages and, for devices, what
// counts as another system.
const PathRule kFolderRule{PathKind::Folder, "não é uma pasta", "é um caminho do Windows",
                           "não é um caminho completo", isWindowsPath};
const PathRule kFileRule{PathKind::File, "não é um arquivo", "é um caminho do Windows",
                         "não é um caminho completo", isWindowsPath};
const PathRule kDeviceRule{PathKind::Device, "não é um dispositivo", "é uma porta do Windows",
                           "não é o caminho de um dispositivo", isWindowsPathOrPort};

// Nothing when `path` names what `rule` wants on this till; otherwise why not:
// a path of another system or a relative one is not checked here, one this
// user may not look at is not checked either, never reported missing.
std::optional<Outcome> pathFollows(CheckContext& c, const QString& path, const PathRule& rule)
{
    // Puts the quoted path before each reason, as in "\"/x\" não existe".
    const auto said = [&path](const char* what) {
        return QStringLiteral("%1 %2").arg(quotedPath(path), QString::fromUtf8(what));
    };
    // The order matters: another system's path, then a relative one, then the till's answer. Only
    // a missing path or one of the wrong kind is a Fault.
    if (rule.isOtherSystem(path))
        return notChecked(said(rule.otherSystem));
    if (!isLocalAbsolutePath(path))
        return notChecked(said(rule.notAbsolute));
    // A folder rule given a regular file gets a kind other than Folder, Forbidden or Missing, and
    // falls to notThatKind.
    const PathKind kind = c.till.pathKind(path);
    if (kind == rule.kind)
        return passes;
    if (kind == PathKind::Forbidden)
        return notChecked(forbidden(path));
    if (kind == PathKind::Missing)
        return fault(said("não existe"));
    return fault(said(rule.notThatKind));
}

// emptyIsFault chooses between a required path and an optional one, which passes when empty.
std::optional<Outcome> folder(CheckContext& c, const Column& column, bool emptyIsFault)
{
    const QString path = c.values.text(column);
    if (path.isEmpty())
        return emptyIsFault ? fault(QStringLiteral("está vazio")) : passes;
    return pathFollows(c, path, kFolderRule);
}

std::optional<Outcome> folderRequired(CheckContext& c, const Column& column)
{
    return folder(c, column, true);
}

// An NFC-e folder: required in NFC-e mode; in SAT mode, looked at only when
// filled, and a fault there is a warning.
std::optional<Outcome> folderOfTheMode(CheckContext& c, const Column& column)
{
    // A NULL mode reads as 0, NFC-e, the same way applies() reads it.
    if (c.values.number(col("NFCE_SAT")).value_or(0) == 0)
        return folder(c, column, true);
    std::optional<Outcome> outcome = folder(c, column, false);
    // Also set on a NotChecked outcome, though checkSettings replaces that severity with
    // NotChecked.
    if (outcome)
        outcome->severity = Severity::Warning;
    return outcome;
}

std::optional<Outcome> folderIfSet(CheckContext& c, const Column& column)
{
    return folder(c, column, false);
}

// The file rule is applied first, so a missing path, another system's path or a forbidden one
// stops here before the image is opened.
std::optional<Outcome> imageFile(CheckContext& c, const Column& column)
{
    const QString path = c.values.text(column);
    if (path.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (std::optional<Outcome> notAFile = pathFollows(c, path, kFileRule))
        return notAFile;
    if (!c.till.isReadableImage(path))
        return fault(QStringLiteral("%1 não é uma imagem legível").arg(quotedPath(path)));
    return passes;
}

std::optional<Outcome> devicePort(CheckContext& c, const Column& column)
{
    const QString port = c.values.text(column);
    // An empty port is a Fault; any other value is judged by the device rule.
    if (port.isEmpty())
        return fault(QStringLiteral("está vazia"));
    return pathFollows(c, port, kDeviceRule);
}

std::optional<Outcome> somePaymentMethod(CheckContext& c, const Column& column)
{
    // FORMAS_PGTO holds one flag per method, so "0010" passes and "0000" or an empty value fails.
    // The empty detail leaves nothing after "habilitada".
    if (c.values.text(column).contains(u'1'))
        return passes;
    return fault(QString());
}

std::optional<Outcome> issuerExists(CheckContext& c, const Column& column)
{
    // Checked in order: an empty code, an unread issuer table (not checked), then no issuer with
    // that code.
    const QString code = c.values.text(column);
    if (code.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (!c.issuer.read)
        return notChecked(QStringLiteral("a tabela emitente não pôde ser lida: %1").arg(c.issuer.failure));
    if (!c.issuer.exists)
        return fault(QStringLiteral("nenhum emitente tem o código \"%1\"").arg(code));
    return passes;
}

// The lookup's own problem. The other certificate tests pass when there is no certificate, so only
// this rule reports its absence.
std::optional<Outcome> certificateFound(CheckContext& c, const Column&)
{
    return c.certificate().problem;
}

// Null whenever the lookup found nothing, for any reason.
const CertificateFacts* foundCertificate(CheckContext& c)
{
    const auto& lookup = c.certificate();
    return lookup.facts ? &*lookup.facts : nullptr;
}

std::optional<Outcome> certificateKey(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert || cert->hasPrivateKey)
        return passes;
    // The store's name fills "sem a chave privada no repositório %1".
    return fault(c.till.certificateStoreName());
}

std::optional<Outcome> certificateValidity(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert)
        return passes;
    const QDateTime now = c.till.now();
    // Strict comparisons, so the certificate still counts as valid at its notBefore and notAfter
    // instants themselves.
    if (now > cert->notAfter)
        return fault(QStringLiteral("venceu em %1").arg(dateText(cert->notAfter)));
    if (now < cert->notBefore)
        return fault(QStringLiteral("só vale a partir de %1").arg(dateText(cert->notBefore)));
    return passes;
}

std::optional<Outcome> certificateExpiring(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert)
        return passes;
    const QDateTime now = c.till.now();
    if (now > cert->notAfter || now < cert->notBefore)
        return passes; // the validity check's finding
    // Exactly 30 days left still warns and 31 passes; a single day is worded "1 dia".
    const int days = daysLeft(now, cert->notAfter);
    if (days > 30)
        return passes;
    return fault(QStringLiteral("%1 (%2)").arg(
        days == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(days), dateText(cert->notAfter)));
}

// A certificate of a company names its CNPJ in the ICP-Brasil otherName
// 2.16.76.1.3.3 or in its CN; one that names none cannot sign an NFC-e.
std::optional<Outcome> certificateNamesCnpj(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert || !cert->cnpj.isEmpty())
        return passes;
    // The empty detail leaves the rule's message ending at "nem no CN".
    return fault(QString());
}

// SEFAZ compares the issuer's CNPJ root with the certificate's (rejection 213):
// a branch signs with its head office's certificate.
std::optional<Outcome> certificateCnpj(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    // With no certificate CNPJ, or no readable, existing issuer with a cnpj column, there is
    // nothing to compare; those cases belong to other rules or give none.
    if (!cert || cert->cnpj.isEmpty() || !c.issuer.read || !c.issuer.exists || !c.issuer.hasCnpjColumn)
        return passes;
    const QString issuerCnpj = cnpjCharacters(c.issuer.cnpj);
    // After cnpjCharacters, nothing is left of the issuer's CNPJ, so there is no root to compare.
    if (issuerCnpj.isEmpty())
        return notChecked(QStringLiteral("o emitente não tem CNPJ"));
    if (!isCnpjShape(issuerCnpj))
        return passes; // the issuer's CNPJ rule's finding
    // Head office and branch share the first 8 characters, so a branch's issuer matches its head
    // office's certificate.
    if (cnpjRoot(cert->cnpj) == cnpjRoot(issuerCnpj))
        return passes;
    return fault(
        QStringLiteral("raiz %1 no certificado (%2), raiz %3 no emitente (%4)")
            .arg(cnpjRoot(cert->cnpj), cnpjText(cert->cnpj), cnpjRoot(issuerCnpj), cnpjText(issuerCnpj)));
}

// The issuer's CNPJ, numeric or alphanumeric, with its check digits (rejection 207).
std::optional<Outcome> issuerCnpj(CheckContext& c, const Column&)
{
    // An unread table or a missing issuer is the emitente rule's finding; a table without the cnpj
    // column, or a blank CNPJ, gives no finding at all.
    if (!c.issuer.read || !c.issuer.exists || !c.issuer.hasCnpjColumn || c.issuer.cnpj.trimmed().isEmpty())
        return passes;
    const QString cnpj = cnpjCharacters(c.issuer.cnpj);
    // The shape is checked first and reported with the stored text; the check digits come after
    // and are reported with cnpjText of the cleaned characters.
    if (!isCnpjShape(cnpj))
        return fault(QStringLiteral("\"%1\" não tem a forma de um CNPJ (12 letras ou algarismos e 2 "
                                    "dígitos verificadores)")
                         .arg(c.issuer.cnpj));
    if (!cnpjCheckDigitsRight(cnpj))
        return fault(QStringLiteral("os dígitos verificadores de %1 estão errados").arg(cnpjText(cnpj)));
    return passes;
}

// The CNPJ the till's notes carry: the issuer's, or where the table has none,
// the certificate's.
QString notesCnpj(CheckContext& c)
{
    // The issuer's CNPJ wins only when the issuer exists and its check digits are right; otherwise
    // the certificate's, if it has a CNPJ's shape; otherwise empty.
    const QString issuer = cnpjCharacters(c.issuer.cnpj);
    if (c.issuer.exists && cnpjCheckDigitsRight(issuer))
        return issuer;
    const CertificateFacts* cert = foundCertificate(c);
    return cert && isCnpjShape(cert->cnpj) ? cert->cnpj : QString();
}

// A number already authorised is refused (rejection 539, "Duplicidade de
// NF-e"): no note of this CNPJ and series may have a number at or above the
// next one. File names only, never the notes themselves.
std::optional<Outcome> numberNotUsed(CheckContext& c, const Column& column)
{
    const QString folder = c.values.text(col("NFCE_PASTA_TRANSMITIDAS"));
    const std::optional<qint64> next = c.values.number(column);
    const std::optional<qint64> series = c.values.number(col("NFCE_SERIE"));
    // The number's, the series' and the folder's own rules say what is wrong with them.
    if (!next || !column.range.contains(*next) || !series || *series < 0 || *series > 999 ||
        !isLocalAbsolutePath(folder) || isWindowsPath(folder) || c.till.pathKind(folder) != PathKind::Folder)
        return passes;
    // The highest number of this series, by the CNPJ in the key.
    QHash<QByteArray, qint64> highest;
    // Only file names are parsed. For each name that nfceKeyOfFileName turns into a key of this
    // series, numbered at or above next, the highest number per CNPJ is kept: with next 100 and
    // files 99, 100 and 150 of one CNPJ, 150 is kept.
    const bool read = c.till.forEachName(folder, [&](const char* name, std::size_t length) {
        const std::optional<AccessKey> key = nfceKeyOfFileName(name, length);
        if (key && key->series == *series && key->number >= *next) {
            // The hash inserts 0 for a new CNPJ, and max() then raises it to this key's number.
            qint64& number = highest[key->cnpj];
            number = std::max(number, key->number);
        }
    });
    // A folder that exists but cannot be listed leaves the rule not checked rather than passed.
    if (!read)
        return notChecked(QStringLiteral("a pasta %1 não pôde ser lida").arg(quotedPath(folder)));
    // Nothing at or above the next number, so no CNPJ is needed to pass.
    if (highest.isEmpty())
        return passes;
    // Latin-1 bytes, to be compared with the CNPJ taken from the keys.
    const QByteArray cnpj = notesCnpj(c).toLatin1();
    if (cnpj.isEmpty())
        return notChecked(
            QStringLiteral("a pasta das transmitidas tem NFC-e desta série com número igual ou "
                           "maior que %1, e nem o emitente nem o certificado dizem de que CNPJ são "
                           "as deste caixa")
                .arg(*next));
    // Notes of another CNPJ in a shared folder do not count against this till.
    if (!highest.contains(cnpj))
        return passes;
    return fault(QStringLiteral("a pasta das transmitidas tem a NFC-e %1 da série %2 autorizada, e o próximo "
                                "número é %3")
                     .arg(highest.value(cnpj))
                     .arg(*series)
                     .arg(*next));
}

// CF-e-SAT emission in São Paulo ended on 1 January 2026 (Portaria SRE 79/2024).
std::optional<Outcome> satWhereSatEnded(CheckContext& c, const Column&)
{
    // The rule runs only in SAT mode; there, UF "SP" or "sp" fails, with an empty detail since the
    // message says it all.
    if (c.values.text(col("NFCE_UF")).compare(QLatin1String("SP"), Qt::CaseInsensitive) != 0)
        return passes;
    return fault(QString());
}

// Rejections 703 and 704: SEFAZ refuses a note dated ahead of its own clock, or
// too far behind it. A clock no time service keeps drifts into them.
std::optional<Outcome> clockKept(CheckContext& c, const Column&)
{
    // Skipped unless the run asked for the clock check, which the table says only the conferir
    // command does.
    if (!c.options.clock)
        return passes;
    if (c.options.databaseClock) {
        // The absolute difference, so a till ahead of the server and one behind it are judged
        // alike.
        const qint64 seconds = std::abs(c.options.databaseClock->secsTo(c.till.now()));
        // Up to 60 s passes this part. 90 s off is a warning, and 400 s keeps the rule's Critical
        // severity.
        if (seconds > 60) {
            std::optional<Outcome> off =
                fault(QStringLiteral("difere do relógio do servidor do banco em %1 s").arg(seconds));
            if (seconds <= 5 * 60)
                off->severity = Severity::Warning;
            return off;
        }
    }
    // Looked at only when the database comparison did not already return a finding.
    if (c.till.clockSynchronised() == false) {
        std::optional<Outcome> unsynced = fault(
            QStringLiteral("nenhum serviço de hora (systemd-timesyncd, chrony, ntp) o mantém sincronizado"));
        unsynced->severity = Severity::Warning;
        return unsynced;
    }
    return passes;
}

std::optional<Outcome> backofficeAnswers(CheckContext& c, const Column& column)
{
    // Skipped when the run has no network; an empty failure text from the till means the server
    // answered.
    if (!c.options.network)
        return passes;
    const QString server = c.values.text(column);
    if (server.isEmpty())
        return passes; // no back office on this till
    // The server and the base path both come from the row and go to the till, which does the
    // connecting.
    const QString failure = c.till.backofficeFailure(server, c.values.text(col("BANCO_CAMINHO_BASE")));
    if (failure.isEmpty())
        return passes;
    return fault(failure);
}

using S = Severity;

// The condition shown for every folder rule that uses folderOfTheMode.
const char* const kFolderCondition = "modo NFC-e: crítico; modo SAT: aviso, se preenchida";

// The table's order is the report's order. The severity given to each rule is a default that a
// test may override through its outcome, and "relogio" has no column, so it gets noColumn().
std::vector<Check> buildTable()
{
    const Condition nfce = nfceMode();
    const Condition sat = satMode();
    const Condition eitherMode = always();
    // Looks each name up in the catalogue once, while the table is built.
    const auto c = [](const char* name) { return &col(name); };
    // clang-format off
    // id, column, applies, severity, rule, condition, source, message, test
    return {
        // " Parâmetros NFCe"
        {"nfce-numero", c("NFCE_NUMERO"), nfce, S::Critical, "Número da próxima NFC-e de 1 a 999999999", "modo NFC-e", "leiaute da NFC-e (nNF)", "Número da próxima NFC-e inválido: %1", wholeNumberInRange},
        {"nfce-numero-usado", c("NFCE_NUMERO"), nfce, S::Critical, "Nenhuma NFC-e autorizada deste CNPJ e desta série na pasta das transmitidas tem número igual ou maior que o próximo (só os nomes dos arquivos, pela chave de acesso)", "modo NFC-e, com a pasta das transmitidas neste caixa", "rejeição 539", "Número da próxima NFC-e já usado: %1", numberNotUsed},
        {"nfce-serie", c("NFCE_SERIE"), nfce, S::Critical, "Série da NFC-e de 0 a 889 (890 a 999 são de outros tipos de emissão)", "modo NFC-e", "rejeição 266", "Série da NFC-e inválida: %1", nfceSeries},
        {"nfce-ambiente", c("NFCE_AMBIENTE"), nfce, S::Critical, "Ambiente de Produção (em Homologação as notas não têm valor fiscal)", "modo NFC-e", "leiaute da NFC-e (tpAmb)", "Ambiente da NFC-e %1", production},
        {"nfce-pasta-canceladas", c("NFCE_PASTA_CANCELADAS"), eitherMode, S::Critical, "Pasta das NFC-e canceladas existe e é uma pasta", kFolderCondition, "", "Pasta das NFC-e canceladas: %1", folderOfTheMode},
        {"nfce-pasta-contingencias", c("NFCE_PASTA_CONTINGENCIAS"), eitherMode, S::Critical, "Pasta das NFC-e em contingência existe e é uma pasta", kFolderCondition, "", "Pasta das NFC-e em contingência: %1", folderOfTheMode},
        {"nfce-pasta-transmitidas", c("NFCE_PASTA_TRANSMITIDAS"), eitherMode, S::Critical, "Pasta das NFC-e transmitidas existe e é uma pasta", kFolderCondition, "", "Pasta das NFC-e transmitidas: %1", folderOfTheMode},
        {"nfce-pasta-validadas", c("NFCE_PASTA_VALIDADAS"), eitherMode, S::Critical, "Pasta das NFC-e validadas existe e é uma pasta", kFolderCondition, "", "Pasta das NFC-e validadas: %1", folderOfTheMode},
        {"nfce-pasta-pdf", c("NFCE_PASTA_PDF"), eitherMode, S::Critical, "Pasta dos PDF das NFC-e existe e é uma pasta", kFolderCondition, "", "Pasta dos PDF das NFC-e: %1", folderOfTheMode},
        {"pasta-xml-comprovantes", c("PASTA_XML_COMPROVANTES"), always(), S::Warning, "Pasta dos XML de comprovantes existe e é uma pasta", "se preenchida", "", "Pasta dos XML de comprovantes: %1", folderIfSet},
        {"nfce-id-token", c("NFCE_ID_TOKEN"), nfce, S::Critical, "ID do CSC de 1 a 6 algarismos", "modo NFC-e", "leiaute do QR Code da NFC-e (cIdToken)", "ID do CSC (ID Token): %1", tokenId},
        {"nfce-token", c("NFCE_TOKEN"), nfce, S::Critical, "CSC de 16 a 36 letras, algarismos e hífens (os portais da SEFAZ o dão nas duas formas)", "modo NFC-e", "leiaute do QR Code da NFC-e (CSC)", "CSC (Token): %1", token},
        {"certificado", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "O certificado do número de série está no repositório NSS", "modo NFC-e", "", "Certificado digital: %1", certificateFound},
        {"certificado-chave", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "O certificado tem a chave privada no repositório", "modo NFC-e", "", "Certificado digital sem a chave privada no repositório %1", certificateKey},
        {"certificado-validade", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "O certificado está dentro da validade", "modo NFC-e", "", "Certificado digital fora da validade: %1", certificateValidity},
        {"certificado-vencendo", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Warning, "O certificado vence em mais de 30 dias", "modo NFC-e", "", "O certificado digital vence em %1", certificateExpiring},
        {"certificado-sem-cnpj", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "O certificado traz um CNPJ (otherName 2.16.76.1.3.3 ou CN \"NOME:CNPJ\"), numérico ou alfanumérico", "modo NFC-e", "ICP-Brasil, DOC-ICP-04; IN RFB 2.229/2024", "O certificado digital não traz CNPJ, nem no otherName 2.16.76.1.3.3 nem no CN%1", certificateNamesCnpj},
        {"certificado-cnpj", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "A raiz do CNPJ (8 primeiros caracteres) do certificado é a do emitente", "modo NFC-e, onde a tabela emitente tem a coluna cnpj", "rejeição 213", "O CNPJ do certificado digital não é da empresa do emitente: %1", certificateCnpj},
        {"nfce-contingencia", c("NFCE_FORMA_EMISSAO"), nfce, S::Warning, "Forma de emissão Normal (não Contingência)", "modo NFC-e", "", "Forma de emissão em %1: as notas ficam para transmitir depois", contingency},
        {"nfce-uf", c("NFCE_UF"), nfce, S::Critical, "UF é a sigla de um estado", "modo NFC-e", "", "UF de destino não é a sigla de um estado: %1", oneOfTheItems},
        {"nfce-pathsalvar", c("NFCE_PATHSALVAR"), eitherMode, S::Critical, "Pasta dos arquivos de envio e respostas existe e é uma pasta", kFolderCondition, "", "Pasta dos arquivos de envio e respostas: %1", folderOfTheMode},
        {"cfop", c("NFCE_CFOP_PADRAO_VENDA"), always(), S::Critical, "CFOP padrão de venda: quatro algarismos começando por 5; no modo NFC-e, um dos de venda que a NFC-e aceita (5101, 5102, 5103, 5104, 5115, 5405, 5656, 5667, 5933)", "sempre", "rejeição 725 (NT 2015.002)", "CFOP padrão de venda %1", cfop},
        // "Parametros SAT"
        {"sat-codigo-ativacao", c("COD_ATIV_SAT"), sat, S::Critical, "Código de ativação do SAT de 8 a 32 caracteres", "modo SAT", "", "Código de ativação do SAT: %1", satActivationCode},
        {"sat-assinatura-ac", c("SAT_AC"), sat, S::Critical, "Assinatura AC do SAT preenchida", "modo SAT", "", "Assinatura AC do SAT: %1", notEmpty},
        {"sat-sp", c("NFCE_SAT"), sat, S::Critical, "O SAT não emite em São Paulo: a emissão do CF-e-SAT terminou lá em 1º de janeiro de 2026", "modo SAT com a UF SP", "Portaria SRE 79/2024 (SEFAZ-SP)", "Modo SAT em São Paulo: a emissão do CF-e-SAT terminou em 1º/1/2026; o caixa tem de emitir NFC-e%1", satWhereSatEnded},
        // "PDV"
        {"impressora-porta", c("IMPRESSORA_PORTA"), unless("IMPRESSORA_TIPO", 0), S::Warning, "Porta da impressora é um dispositivo que existe", "com impressora", "", "Porta da impressora: %1", devicePort},
        {"gaveta-porta", c("GAVETA_PORTA"), unless("GAVETA_TIPO", 0), S::Warning, "Porta da gaveta é um dispositivo que existe", "com gaveta", "", "Porta da gaveta: %1", devicePort},
        {"balanca-porta", c("BALANCA_PORTA"), unless("BALANCA_MODELO", 0), S::Warning, "Porta da balança é um dispositivo que existe", "com balança", "", "Porta da balança: %1", devicePort},
        {"imagens-produto", c("CAMINHO_IMG_PRODUTO"), switchedOn("HAB_IMG_PRODUTO"), S::Warning, "Pasta das imagens de produtos existe e é uma pasta", "com as imagens ligadas", "", "Pasta das imagens de produtos: %1", folderRequired},
        // "Comandas / Mesas"
        {"impressora-cozinha-porta", c("IMPRESSORA_COZINHA_PORTA"), switchedOn("HABILITA_IMP_COZ"), S::Warning, "Porta da impressora da cozinha é um dispositivo que existe", "com a impressora da cozinha ligada", "", "Porta da impressora da cozinha: %1", devicePort},
        // "Configurações"
        {"logomarca", c("CAMINHO_LOGO"), switchedOn("HAB_LOGO"), S::Warning, "Logomarca é um arquivo de imagem legível", "com a logomarca ligada", "", "Logomarca: %1", imageFile},
        {"formas-pagamento", c("FORMAS_PGTO"), always(), S::Critical, "Ao menos uma forma de pagamento habilitada", "sempre", "", "Nenhuma forma de pagamento habilitada%1", somePaymentMethod},
        {"retaguarda", c("BANCO_HOST"), always(), S::Warning, "O servidor MySQL da retaguarda responde (como \"Testar\"), dentro do tempo-limite", "com servidor preenchido; --sem-rede pula", "", "O servidor da retaguarda não respondeu: %1", backofficeAnswers},
        {"emitente", c("ID_EMITENTE"), always(), S::Critical, "ID_EMITENTE é o código de um emitente", "sempre", "", "Emitente: %1", issuerExists},
        {"emitente-cnpj", c("ID_EMITENTE"), always(), S::Critical, "O CNPJ do emitente, numérico ou alfanumérico, tem os dígitos verificadores certos", "onde a tabela emitente tem a coluna cnpj, preenchida", "rejeição 207; IN RFB 2.229/2024", "CNPJ do emitente inválido: %1", issuerCnpj},
        {"modo-operacao", c("NFCE_SAT"), always(), S::Critical, "Modo de operação conhecido (NFC-e ou SAT)", "sempre", "", "Modo de operação desconhecido: %1", anIndexOfTheItems},
        {"relogio", nullptr, always(), S::Critical, "Relógio do caixa: um serviço de hora o mantém sincronizado (aviso); difere do relógio do servidor do banco em até 1 minuto (aviso acima, crítico acima de 5 minutos)", "só no comando conferir", "rejeições 703 e 704", "Relógio do caixa %1", clockKept},
    };
    // clang-format on
}

// What a rule of no column hands its test.
const Column& noColumn()
{
    // Built once, with empty names. clockKept, the one rule without a column, ignores it.
    static const Column none{"", "", Encoding::Text, "", "", Page(0)};
    return none;
}

// when("NFCE_SAT", 0) holds for 0 or NULL, while unless("BALANCA_MODELO", 0) fails on NULL, as a
// NULL model reads as no scale.
bool applies(const Condition& condition, const RowValues& values)
{
    if (condition.test == Condition::Always)
        return true;
    // NULL reads as 0, as the window loads it: a NULL scale model is no scale.
    const std::optional<qint64> value = values.number(*condition.column);
    const bool equal = value.value_or(0) == condition.value;
    return condition.test == Condition::Equals ? equal : !equal;
}

} // namespace

const CheckContext::CertificateLookup& CheckContext::certificate()
{
    if (m_certificate)
        return *m_certificate;
    CertificateLookup lookup;
    const QString serial = values.text(col("NFCE_NUMERO_SERIE_CERTIFICADO"));
    // Computed before the emptiness check; an empty serial is still reported as empty, not as
    // non-hexadecimal.
    const std::optional<QByteArray> bytes = serialBytes(serial);
    if (serial.isEmpty()) {
        lookup.problem = fault(QStringLiteral("o número de série está vazio"));
    } else if (!bytes) {
        lookup.problem =
            fault(QStringLiteral("o número de série tem %1 e não é hexadecimal").arg(characterCount(serial)));
    } else {
        // Store exceptions become outcomes, not failures of the run. UnreadableStore has its own
        // clause, becomes NotChecked and also fills unreadable; any other pdv::Error is a Fault
        // with its message.
        try {
            lookup.facts = till.findCertificate(*bytes);
            if (!lookup.facts)
                lookup.problem =
                    fault(QStringLiteral("nenhum certificado com esse número de série no repositório %1")
                              .arg(till.certificateStoreName()));
        } catch (const UnreadableStore& unreadable) {
            lookup.problem = notChecked(unreadable.message());
            lookup.unreadable = unreadable.message();
        } catch (const pdv::Error& error) {
            lookup.problem = fault(error.message());
        }
    }
    // Cached even when there is a problem, so later certificate rules and the report's summary do
    // not search the store again.
    m_certificate = lookup;
    return *m_certificate;
}

// The machine-facing names of the severities; NotChecked, and any value outside the switch, give
// "nao_conferido".
QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Critical:
        return QStringLiteral("critico");
    case Severity::Warning:
        return QStringLiteral("aviso");
    case Severity::NotChecked:
        break;
    }
    return QStringLiteral("nao_conferido");
}

// Returns Critical at the first critical finding; otherwise Warning if any finding warns.
// NotChecked findings alone give no severity: [NotChecked, Warning] gives Warning, [NotChecked]
// gives nothing.
std::optional<Severity> CheckReport::worst() const
{
    std::optional<Severity> worst;
    for (const Finding& f : findings) {
        if (f.severity == Severity::Critical)
            return Severity::Critical;
        if (f.severity == Severity::Warning)
            worst = Severity::Warning;
    }
    return worst;
}

const std::vector<Check>& checkTable()
{
    // Built on the first call and shared by every later one.
    static const std::vector<Check> table = buildTable();
    return table;
}

CheckReport checkSettings(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                          const CheckOptions& options)
{
    // Thrown before any rule runs, as is a missing column, so a report never comes from a partial
    // row.
    if (!row.hasRow())
        throw pdv::Error(QStringLiteral("A tabela PARAMETROS não tem nenhuma linha"));
    // Each catalogue column must be in the row under its load name, or the error names the row's
    // source and the column.
    for (const Column& column : catalogue())
        if (row.indexOf(column.name()) < 0)
            throw pdv::Error(QStringLiteral("%1: Field '%2' not found").arg(row.source(), column.name()));

    CheckContext context(row, issuer, till, options);
    CheckReport report;
    for (const Check& check : checkTable()) {
        if (!applies(check.applies, context.values))
            continue;
        // A rule with no column hands its test noColumn(), never a null reference.
        const std::optional<Outcome> outcome = check.test(context, check.column ? *check.column : noColumn());
        if (!outcome)
            continue;
        // The outcome's own severity, as set by folderOfTheMode or clockKept, wins over the
        // rule's; the message is filled below.
        Finding finding{check.id, check.column, outcome->severity.value_or(check.severity), QString()};
        // A NotChecked outcome drops the rule's message and severity entirely; any other fills the
        // rule's %1 with the detail, and an empty detail leaves nothing there.
        if (outcome->kind == Outcome::NotChecked) {
            finding.severity = Severity::NotChecked;
            finding.message = QStringLiteral("Não conferido: %1").arg(outcome->detail);
        } else {
            finding.message = QString::fromUtf8(check.message).arg(outcome->detail);
        }
        report.findings.push_back(finding);
    }
    // In NFC-e mode the certificate rules have all run and called certificate(), so this reuses
    // their cached lookup.
    if (applies(nfceMode(), context.values)) {
        const auto& lookup = context.certificate();
        if (lookup.facts) {
            report.certificateDaysLeft = daysLeft(till.now(), lookup.facts->notAfter);
            report.certificateNotAfter = lookup.facts->notAfter;
            report.certificateCnpj = lookup.facts->cnpj;
        }
        // Copied even when empty, which means the store could be read or no lookup reached it.
        report.unknown = lookup.unreadable;
    }
    return report;
}

// Anything neither Critical nor Warning is counted as unchecked.
FindingCounts countFindings(const CheckReport& report)
{
    FindingCounts counts;
    for (const Finding& f : report.findings)
        ++(f.severity == Severity::Critical  ? counts.critical
           : f.severity == Severity::Warning ? counts.warnings
                                             : counts.unchecked);
    return counts;
}

} // namespace store
