/*
 * Turns a settings row into a JSON text file and reads such a file back as columns matched to the
 * catalogue. writeSettingsFile builds the JSON by hand in catalogue order, using jsonLiteral and
 * quoted for every value. readSettingsFile checks the UTF-8 encoding, the "formato" tag and its
 * version, then gives each member of "colunas" exactly one catalogue column. FileOrigin records
 * which server and database a row came from, and sameTill uses it to decide whether two files
 * describe one till.
 */
#include "store/SettingsFile.h"

#include "core/Error.h"
#include "platform/db/Connection.h"
#include "store/ConnectionChain.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsRow.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <cmath>

namespace store {

namespace {

// The tag written under "formato" and matched on reading: the format name, a slash, then the
// version number.
QString formatText(int version)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(kFileFormatName)).arg(version);
}

// JSON string syntax. Control characters, the C1 ones included (what Windows-1252
// leaves undefined decodes to them), are escaped so that a file read in an
// editor shows every byte the column holds.
QByteArray quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out.toUtf8();
}

[[noreturn]] void notThisFormat()
{
    throw pdv::Error(
        QStringLiteral("O arquivo não é um arquivo de parâmetros do pdvconfig: falta \"formato\": "
                       "\"%1\".")
            .arg(formatText(kFileFormatVersion)));
}

} // namespace

// Decimals are written as quoted strings so that their digits survive exactly. NaN and infinity
// raise because JSON has no literal for them. Any variant not handled here also raises.
QByteArray jsonLiteral(const db::Value& value)
{
    if (db::isNull(value))
        return QByteArrayLiteral("null");
    if (const auto* number = std::get_if<qint64>(&value))
        return QByteArray::number(*number);
    if (const auto* number = std::get_if<db::Decimal>(&value))
        return quoted(number->text);
    if (const auto* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number))
            throw pdv::Error(QStringLiteral("O número %1 não pode ser escrito no arquivo.").arg(*number));
        // Shortest form that reads back as the same double, so 0.1 is written as 0.1 and not as
        // 0.10000000000000001.
        return QByteArray::number(*number, 'g', QLocale::FloatingPointShortest);
    }
    if (const auto* text = std::get_if<QString>(&value))
        return quoted(*text);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    throw pdv::Error(QStringLiteral("O arquivo de parâmetros não guarda datas, horas nem dados binários."));
}

// Records the engine name from the mode, plus the connection's Server and Database parameters as
// given.
FileOrigin originOf(ConnectionMode mode, const db::Connection& connection)
{
    return {mode == FirebirdMode ? QStringLiteral("Firebird") : QStringLiteral("SQL Server"),
            connection.param(QStringLiteral("Server")), connection.param(QStringLiteral("Database"))};
}

QString FileOrigin::thisMachine()
{
    return QSysInfo::machineHostName();
}

namespace {

// The host of an origin's server ("caixa1", "caixa1\\SQLEXPRESS", "caixa1/3051"),
// or the writing machine's name where the server was its own loopback; empty
// when that cannot be told.
QString tillHost(const FileOrigin& origin)
{
    QString host = origin.server.trimmed().toLower();
    // Drops an instance or port suffix: "caixa1\\SQLEXPRESS" and "caixa1/3051" both become
    // "caixa1".
    host = host.section(u'\\', 0, 0).section(u'/', 0, 0);
    // "[::1]:3050" becomes "::1" and "caixa1:3050" becomes "caixa1". A bare IPv6 address, which
    // has several colons, is left whole.
    if (host.startsWith(u'[')) // [::1]:3050
        host = host.mid(1).section(u']', 0, 0);
    else if (host.count(u':') == 1)
        host = host.section(u':', 0, 0);
    // A loopback server means the database was on the writing machine, so that machine's recorded
    // name is used as the host.
    const bool loopback = host.isEmpty() || host == QLatin1String("localhost") ||
                          host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1") ||
                          host == QLatin1String(".") || host == QLatin1String("(local)");
    return loopback ? origin.machine.trimmed().toLower() : host;
}

} // namespace

// An unknown host on either side never matches. The database is compared as text ignoring case, so
// two different spellings of one path count as different.
bool sameTill(const FileOrigin& a, const FileOrigin& b)
{
    const QString hostA = tillHost(a);
    const QString hostB = tillHost(b);
    if (hostA.isEmpty() || hostB.isEmpty())
        return false;
    // "caixa1" and "caixa1.loja12" are one machine; "caixa1.loja12" and
    // "caixa1.loja13" are not.
    const bool sameHost = hostA == hostB || (!hostA.contains(u'.') && hostB.section(u'.', 0, 0) == hostA) ||
                          (!hostB.contains(u'.') && hostA.section(u'.', 0, 0) == hostB);
    return sameHost && a.database.compare(b.database, Qt::CaseInsensitive) == 0;
}

// Matches on loadName ignoring case; a name missing from the catalogue counts as not secret.
bool isSecretColumn(const QString& name)
{
    for (const Column& c : catalogue())
        if (name.compare(QLatin1String(c.loadName), Qt::CaseInsensitive) == 0)
            return c.secret;
    return false;
}

// Templates leave out the perTill columns and are marked "modelo": true. A catalogue column
// missing from the row raises, and any value error is prefixed with the column's name.
QByteArray writeSettingsFile(const SettingsRow& row, const FileOrigin& origin, const QDateTime& exportedAt,
                             FileKind kind)
{
    QByteArray out;
    out += "{\n  \"formato\": " + quoted(formatText(kFileFormatVersion)) + ",\n";
    // Re-expressed at its own fixed offset, so the ISO text ends with a numeric offset such as
    // -03:00 rather than a zone-dependent form.
    out += "  \"exportado_em\": " +
           quoted(exportedAt.toOffsetFromUtc(exportedAt.offsetFromUtc()).toString(Qt::ISODate)) + ",\n";
    out += "  \"origem\": {\"modo\": " + quoted(origin.mode) + ", \"servidor\": " + quoted(origin.server);
    if (!origin.database.isEmpty())
        out += ", \"banco\": " + quoted(origin.database);
    if (!origin.machine.isEmpty())
        out += ", \"maquina\": " + quoted(origin.machine);
    out += "},\n";
    if (kind == FileKind::Template)
        out += "  \"modelo\": true,\n";
    out += "  \"colunas\": {";
    // Starts as a bare newline so that the first member gets no leading comma; every later member
    // is preceded by ",\n".
    const char* separator = "\n";
    for (const Column& column : catalogue()) {
        if (kind == FileKind::Template && column.perTill)
            continue;
        const QString name = QString::fromLatin1(column.saveName);
        const int index = row.indexOf(name);
        if (index < 0)
            throw pdv::Error(QStringLiteral("A tabela PARAMETROS não tem a coluna %1.").arg(name));
        const db::Value& value = row.values()[std::size_t(index)];
        QByteArray literal;
        try {
            literal = jsonLiteral(value);
        } catch (const pdv::Error& e) {
            throw pdv::Error(QStringLiteral("Coluna %1: %2").arg(name, e.message()));
        }
        out += separator;
        // The key is the row's own column name, found through saveName, and not saveName itself.
        out += "    " + quoted(row.columns()[std::size_t(index)].name) + ": " + literal;
        separator = ",\n";
    }
    out += "\n  }\n}\n";
    return out;
}

SettingsFile readSettingsFile(const QByteArray& bytes)
{
    QByteArray text = bytes;
    // A UTF-8 byte-order mark would make both the decoder check and the JSON parse fail, so it is
    // stripped first.
    if (text.startsWith("\xEF\xBB\xBF")) // written by some Windows editors
        text.remove(0, 3);
    // Stateless, so hasError reflects only this single pass over the whole text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text); // decoding is lazy: only a conversion runs it
    Q_UNUSED(decoded);
    if (utf8.hasError())
        throw pdv::Error(QStringLiteral("O arquivo não está em UTF-8."));

    const JsonValue document = parseJson(text);
    if (!document.isObject())
        notThisFormat();
    const JsonValue* formatValue = document.member(QStringLiteral("formato"));
    const QString formatName = formatValue && formatValue->isString() ? formatValue->text : QString();

    static const QRegularExpression formatPattern(
        QStringLiteral("^%1/([0-9]{1,9})$").arg(QRegularExpression::escape(QLatin1String(kFileFormatName))));
    const QRegularExpressionMatch format = formatPattern.match(formatName);
    // The pattern allows at most nine digits, and version 0 is rejected here. Versions up to
    // kFileFormatVersion are accepted, while higher ones get the more specific message below.
    if (!format.hasMatch() || format.captured(1).toInt() < 1)
        notThisFormat();
    if (format.captured(1).toInt() > kFileFormatVersion)
        throw pdv::Error(
            QStringLiteral("O arquivo é do formato %1, mais novo que o que este pdvconfig lê (%2); "
                           "use um pdvconfig mais novo.")
                .arg(format.captured(0), formatText(kFileFormatVersion)));

    const JsonValue* columns = document.member(QStringLiteral("colunas"));
    if (!columns || !columns->isObject())
        throw pdv::Error(QStringLiteral("O arquivo não traz o objeto \"colunas\"."));

    // One slot per catalogue column, in catalogue order. A column given under both its saveName
    // and its loadName lands in the same slot and is caught as a duplicate.
    std::vector<FileColumn> found(catalogue().size(), FileColumn{nullptr, {}, {}});
    for (const auto& [name, value] : columns->members) {
        const Column* column = nullptr;
        for (const Column& known : catalogue()) {
            if (name.compare(QLatin1String(known.saveName), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String(known.loadName), Qt::CaseInsensitive) == 0) {
                column = &known;
                break;
            }
        }
        if (!column)
            throw pdv::Error(
                QStringLiteral("Coluna %1: não é uma coluna dos parâmetros do terminal.").arg(name));
        // The pointer difference from the start of the catalogue gives the column's index.
        FileColumn& slot = found[std::size_t(column - catalogue().data())];
        if (slot.column)
            throw pdv::Error(QStringLiteral("Coluna %1: aparece mais de uma vez no arquivo (também como %2).")
                                 .arg(name, slot.name));
        slot = FileColumn{column, name, value};
    }

    SettingsFile file;
    // The origin is optional. A missing or non-string member becomes an empty string.
    if (const JsonValue* origin = document.member(QStringLiteral("origem")); origin && origin->isObject()) {
        const auto text = [origin](const char* key) {
            const JsonValue* value = origin->member(QLatin1String(key));
            return value && value->isString() ? value->text : QString();
        };
        file.origin = FileOrigin{text("modo"), text("servidor"), text("banco"), text("maquina")};
    }
    if (const JsonValue* modelo = document.member(QStringLiteral("modelo")))
        file.isTemplate = modelo->kind == JsonValue::Kind::Bool && modelo->flag;
    // The result follows catalogue order rather than file order, and catalogue columns the file
    // lacks are simply absent.
    for (FileColumn& column : found) {
        if (column.column)
            file.columns.push_back(std::move(column));
    }
    return file;
}

} // namespace store
