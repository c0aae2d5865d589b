/*
 * Reads a folder of JSON answers written by pdvconfig conferir --json, one file per till, and
 * assesses them as a fleet. readFleet turns each .json file into a TillAnswer through readAnswer,
 * and keeps any other file as a stranger together with its reason. assessFleet sorts the tills by
 * name, counts their states and versions, and marks answers older than the age limit. It then
 * groups tills by issuer and series, by issuer and till code, and by certificate expiry. Duplicate
 * groups, stale answers and strangers become findings, and the fleet's state is the gravest of its
 * tills' and its findings'.
 */
#include "store/Fleet.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace store {

namespace {

std::optional<TillState> stateNamed(const QString& name)
{
    // An exact, case-sensitive match against stateName's texts; any other text gives nullopt,
    // which readAnswer rejects.
    for (TillState state : {TillState::Ok, TillState::Warning, TillState::Critical, TillState::Unknown})
        if (stateName(state) == name)
            return state;
    return std::nullopt;
}

// The fleet's state with one more till's or finding's. A till that could not
// be checked is one to look at, not an outage: it warns. The fleet itself is
// UNKNOWN only when there is nothing to read at all.
TillState graver(TillState fleet, TillState other)
{
    if (other == TillState::Unknown)
        other = TillState::Warning;
    // Gravity is ranked by the enum's integer value. Unknown is first turned into Warning, so a
    // till alone never raises the fleet to Unknown.
    return int(other) > int(fleet) ? other : fleet;
}

// "12.345.678/0001-90" for 14 digits; anything else as it is.
QString cnpjText(const QString& digits)
{
    // Any other length is returned untouched, including a CNPJ that still carries its punctuation.
    if (digits.size() != 14)
        return digits;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

// "caixa1 e caixa2", "caixa1, caixa2 e caixa3".
QString listed(const QStringList& names)
{
    // One name returns itself; an empty list returns an empty string.
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

// A series or a till number as a number ("001" is 1), or as written.
QString numberKey(const QString& text)
{
    bool ok = false;
    // Trimmed before parsing, so " 001" and "1" share the key "1"; text that is not a number keys
    // as its trimmed self.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : text.trimmed();
}

QString environmentText(const QString& environment)
{
    if (environment == QLatin1String("producao"))
        return QStringLiteral("produção");
    if (environment == QLatin1String("homologacao"))
        return QStringLiteral("homologação");
    return environment;
}

} // namespace

QString stateName(TillState state)
{
    switch (state) {
    case TillState::Ok:
        return QStringLiteral("OK");
    case TillState::Warning:
        return QStringLiteral("WARNING");
    case TillState::Critical:
        return QStringLiteral("CRITICAL");
    case TillState::Unknown:
        break;
    }
    return QStringLiteral("UNKNOWN");
}

std::optional<TillAnswer> readAnswer(const QString& name, const QByteArray& bytes, QString* why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A parse failure reports Qt's error text and byte offset through `why`, which must point at a
    // string.
    if (error.error != QJsonParseError::NoError) {
        *why = QStringLiteral("não é JSON (%1, no byte %2)").arg(error.errorString()).arg(error.offset);
        return std::nullopt;
    }
    // For a document that is not an object, object() is empty, so the state lookup fails and the
    // check below rejects it.
    const QJsonObject object = document.object();
    const std::optional<TillState> state = stateNamed(object.value(QLatin1String("estado")).toString());
    // An answer needs an object with a known estado and an achados array; every other field is
    // optional and falls back to empty text.
    if (!document.isObject() || !state || !object.value(QLatin1String("achados")).isArray()) {
        *why = QStringLiteral("não é uma resposta de pdvconfig conferir --json");
        return std::nullopt;
    }
    TillAnswer answer;
    answer.name = name;
    answer.state = *state;
    answer.error = object.value(QLatin1String("erro")).toString();
    for (const QJsonValue& item : object.value(QLatin1String("achados")).toArray()) {
        const QJsonObject finding = item.toObject();
        answer.findings.push_back({finding.value(QLatin1String("gravidade")).toString(),
                                   finding.value(QLatin1String("coluna")).toString(),
                                   finding.value(QLatin1String("rotulo")).toString(),
                                   finding.value(QLatin1String("mensagem")).toString()});
    }
    const QJsonObject till = object.value(QLatin1String("caixa")).toObject();
    const auto text = [&till](const char* key) { return till.value(QLatin1String(key)).toString(); };
    answer.cnpj = text("cnpj");
    answer.series = text("serie");
    answer.number = text("numero");
    answer.tillCode = text("cod_caixa");
    answer.mode = text("modo");
    answer.environment = text("ambiente");
    answer.machine = text("maquina");
    answer.version = text("versao");
    // A missing or malformed conferido_em leaves checkedAt invalid, and readFleet then uses the
    // file's modification time instead.
    answer.checkedAt = QDateTime::fromString(text("conferido_em"), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(text("certificado_validade"), Qt::ISODate);
    // Only a parseable validity date sets certificateEnd; without one, the till stays out of the
    // expiry calendar.
    if (end.isValid())
        answer.certificateEnd = end;
    return answer;
}

FleetReport readFleet(const QString& folder, const FleetOptions& options)
{
    const QDir dir(folder);
    // Both checks throw, so a bad folder fails the whole read, while a bad file only becomes a
    // stranger.
    if (!QFileInfo(folder).isDir())
        throw pdv::Error(QStringLiteral("%1 não é uma pasta.").arg(folder));
    if (!QFileInfo(folder).isReadable())
        throw pdv::Error(QStringLiteral("Não foi possível ler a pasta %1: sem permissão.").arg(folder));
    std::vector<TillAnswer> tills;
    QStringList strangers;
    // Only files, in name order; subfolders are not looked into.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    tills.reserve(std::size_t(entries.size()));
    for (const QFileInfo& entry : entries) {
        const QString fileName = entry.fileName();
        QFile file(entry.filePath());
        // The suffix check is case-sensitive, so "caixa1.JSON" is a stranger.
        if (!fileName.endsWith(QLatin1String(".json"))) {
            strangers << QStringLiteral("%1: não termina em .json").arg(fileName);
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            strangers << QStringLiteral("%1: não pôde ser lido (%2)").arg(fileName, file.errorString());
            continue;
        }
        QString why;
        // chopped(5) drops ".json": "caixa1.json" names the till "caixa1".
        std::optional<TillAnswer> answer = readAnswer(fileName.chopped(5), file.readAll(), &why);
        if (!answer) {
            strangers << QStringLiteral("%1: %2").arg(fileName, why);
            continue;
        }
        if (!answer->checkedAt.isValid()) // an answer of an older conferir: the file's time
            answer->checkedAt = entry.lastModified();
        tills.push_back(std::move(*answer));
    }
    return assessFleet(std::move(tills), strangers, options);
}

FleetReport assessFleet(std::vector<TillAnswer> tills, QStringList strangers, const FleetOptions& options)
{
    FleetReport report;
    // Sorted first, so every grouped list, and every finding built from one, names the tills in
    // name order.
    std::sort(tills.begin(), tills.end(),
              [](const TillAnswer& a, const TillAnswer& b) { return a.name < b.name; });
    report.strangers = std::move(strangers);

    // Tills by issuer and series, and by issuer and till number.
    std::map<std::tuple<QString, QString, QString>, QStringList> bySeries;
    std::map<std::pair<QString, QString>, QStringList> byTillCode;
    std::map<std::pair<QDate, QString>, QStringList> byExpiry;
    QStringList stale;
    // Hours become milliseconds: 48 h is 172 800 000 ms before now, and an answer checked earlier
    // than that is stale.
    const QDateTime limit = options.now.addMSecs(qint64(-options.maxAgeHours * 3600 * 1000));
    const QDateTime calendarEnd = options.now.addDays(options.calendarDays);
    for (TillAnswer& till : tills) {
        ++report.counts[int(till.state)];
        // States are counted by their integer value; an empty version is counted under
        // "desconhecida".
        ++report.versions[till.version.isEmpty() ? QStringLiteral("desconhecida") : till.version];
        report.state = graver(report.state, till.state);
        if (till.checkedAt < limit) {
            till.stale = true;
            stale << till.name;
        }
        // A till without a CNPJ takes part in neither duplicate group.
        if (!till.cnpj.isEmpty()) {
            // NFC-e only: a SAT unit numbers its own receipts.
            if (till.mode == QLatin1String("NFCE") && !till.series.isEmpty())
                bySeries[{till.cnpj, till.environment, numberKey(till.series)}] << till.name;
            if (!till.tillCode.isEmpty())
                byTillCode[{till.cnpj, numberKey(till.tillCode)}] << till.name;
        }
        // Only an upper bound is checked, so certificates that have already expired are listed
        // too. They are grouped by UTC date and CNPJ.
        if (till.certificateEnd && *till.certificateEnd <= calendarEnd)
            byExpiry[{till.certificateEnd->toUTC().date(), till.cnpj}] << till.name;
    }

    for (const auto& [key, names] : bySeries) {
        // A group of one is no finding.
        if (names.size() < 2)
            continue;
        const auto& [cnpj, environment, series] = key;
        // Both tills take the next number of one series: each number is issued
        // twice, and SEFAZ refuses the second (rejection 539, duplicate NF-e
        // with a different access key; 204 when the key is the same).
        report.findings.push_back(
            {true,
             QStringLiteral(
                 "série %1 do CNPJ %2 (%3) em %4 caixas NFC-e: %5; os números se repetem e a SEFAZ "
                 "rejeita a segunda nota (539)")
                 .arg(series, cnpjText(cnpj), environmentText(environment))
                 .arg(names.size())
                 .arg(listed(names)),
             names});
    }
    for (const auto& [key, names] : byTillCode) {
        if (names.size() < 2)
            continue;
        // A shared till code is a warning, not a critical finding.
        report.findings.push_back({false,
                                   QStringLiteral("COD_CAIXA %1 em %2 caixas do CNPJ %3: %4")
                                       .arg(key.second)
                                       .arg(names.size())
                                       .arg(cnpjText(key.first), listed(names)),
                                   names});
    }
    if (!stale.isEmpty())
        report.findings.push_back(
            {false,
             QStringLiteral("%1 com mais de %2 h: %3")
                 .arg(stale.size() == 1 ? QStringLiteral("1 resposta")
                                        : QStringLiteral("%1 respostas").arg(stale.size()))
                 .arg(options.maxAgeHours)
                 .arg(listed(stale)),
             stale});
    if (!report.strangers.isEmpty())
        report.findings.push_back(
            {false,
             QStringLiteral("%1 que não %2 resposta de conferir: %3")
                 .arg(report.strangers.size() == 1
                          ? QStringLiteral("1 arquivo")
                          : QStringLiteral("%1 arquivos").arg(report.strangers.size()),
                      report.strangers.size() == 1 ? QStringLiteral("é") : QStringLiteral("são"),
                      report.strangers.join(QStringLiteral("; "))),
             {}});
    // The stable sort moves critical findings first, while keeping the series, till code, stale
    // and stranger order within each kind.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const FleetFinding& a, const FleetFinding& b) { return a.critical && !b.critical; });
    // Each critical finding raises the fleet to Critical, and each other finding raises it to
    // Warning.
    for (const FleetFinding& finding : report.findings)
        report.state = graver(report.state, finding.critical ? TillState::Critical : TillState::Warning);

    const QDate today = options.now.toUTC().date();
    for (const auto& [key, names] : byExpiry)
        report.expiries.push_back({key.first, int(today.daysTo(key.first)), key.second, names});
    report.tills = std::move(tills);
    return report;
}

} // namespace store
