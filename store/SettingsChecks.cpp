#include "store/SettingsChecks.h"

#include "core/Error.h"
#include "store/CheckValues.h"
#include "store/SettingsRow.h"
#include "store/TillEnvironment.h"

namespace store {

class CheckContext
{
public:
    CheckContext(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                 const CheckOptions& options)
        : values(row), issuer(issuer), till(till), options(options)
    {}

    RowValues values;
    const IssuerFacts& issuer;
    TillEnvironment& till;
    const CheckOptions& options;

    // The certificate the settings name, looked up once for all its checks.
    struct CertificateLookup
    {
        std::optional<Outcome> problem; // why there is no certificate to look at
        std::optional<CertificateFacts> facts;
    };
    const CertificateLookup& certificate();

private:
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

Condition when(const char* name, qint64 value)
{
    return {Condition::Equals, &col(name), value};
}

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

std::optional<Outcome> fault(const QString& detail)
{
    return Outcome{Outcome::Fault, detail};
}

std::optional<Outcome> notChecked(const QString& detail)
{
    return Outcome{Outcome::NotChecked, detail};
}

const std::optional<Outcome> passes = std::nullopt;

QString quotedPath(const QString& path)
{
    return u'"' + path + u'"';
}

QString dateText(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// ---- the tests, each for the column its row names

std::optional<Outcome> wholeNumberInRange(CheckContext& c, const Column& column)
{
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
    const std::optional<qint64> index = c.values.number(column);
    if (index && !column.itemText(*index).isEmpty())
        return passes;
    if (c.values.text(column).isEmpty())
        return fault(QStringLiteral("está vazio"));
    return fault(QStringLiteral("o valor gravado (%1) não é nenhuma das opções").arg(c.values.text(column)));
}

std::optional<Outcome> isItem(CheckContext& c, const Column& column, qint64 item)
{
    if (c.values.number(column) == item)
        return fault(column.itemText(item));
    return passes;
}

std::optional<Outcome> homologation(CheckContext& c, const Column& column)
{
    return isItem(c, column, 1);
}

std::optional<Outcome> contingency(CheckContext& c, const Column& column)
{
    return isItem(c, column, 1);
}

std::optional<Outcome> tokenId(CheckContext& c, const Column& column)
{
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
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("vazio"));
    if (!lettersAndDigits(value))
        return fault(QStringLiteral("tem %1, e não só letras e algarismos").arg(characterCount(value)));
    if (value.size() < 16 || value.size() > 36)
        return fault(QStringLiteral("tem %1; o CSC tem de 16 a 36").arg(characterCount(value)));
    return passes;
}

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
    if (c.values.text(column).trimmed().isEmpty())
        return fault(QStringLiteral("vazio"));
    return passes;
}

std::optional<Outcome> cfopFormat(CheckContext& c, const Column& column)
{
    const QString value = c.values.text(column);
    if (value.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (value.size() != 4 || !allDigits(value) || value[0] != u'5')
        return fault(QStringLiteral("\"%1\" não é").arg(value));
    return passes;
}

std::optional<Outcome> cfopForNfce(CheckContext& c, const Column& column)
{
    static const QStringList accepted = {
        QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
        QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"),
        QStringLiteral("5656"), QStringLiteral("5667"), QStringLiteral("5933")};
    const QString value = c.values.text(column);
    // A malformed code is the format check's finding.
    if (value.size() != 4 || !allDigits(value) || value[0] != u'5' || accepted.contains(value))
        return passes;
    return fault(value);
}

std::optional<Outcome> folder(CheckContext& c, const Column& column, bool emptyIsFault)
{
    const QString path = c.values.text(column);
    if (path.isEmpty())
        return emptyIsFault ? fault(QStringLiteral("está vazio")) : passes;
    if (isWindowsPath(path))
        return notChecked(QStringLiteral("%1 é um caminho do Windows").arg(quotedPath(path)));
    if (!isLocalAbsolutePath(path))
        return notChecked(QStringLiteral("%1 não é um caminho completo").arg(quotedPath(path)));
    switch (c.till.pathKind(path)) {
    case PathKind::Folder:
        return passes;
    case PathKind::Missing:
        return fault(QStringLiteral("%1 não existe").arg(quotedPath(path)));
    default:
        return fault(QStringLiteral("%1 não é uma pasta").arg(quotedPath(path)));
    }
}

std::optional<Outcome> folderRequired(CheckContext& c, const Column& column)
{
    return folder(c, column, true);
}

std::optional<Outcome> folderIfSet(CheckContext& c, const Column& column)
{
    return folder(c, column, false);
}

std::optional<Outcome> imageFile(CheckContext& c, const Column& column)
{
    const QString path = c.values.text(column);
    if (path.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (isWindowsPath(path))
        return notChecked(QStringLiteral("%1 é um caminho do Windows").arg(quotedPath(path)));
    if (!isLocalAbsolutePath(path))
        return notChecked(QStringLiteral("%1 não é um caminho completo").arg(quotedPath(path)));
    switch (c.till.pathKind(path)) {
    case PathKind::File:
        break;
    case PathKind::Missing:
        return fault(QStringLiteral("%1 não existe").arg(quotedPath(path)));
    default:
        return fault(QStringLiteral("%1 não é um arquivo").arg(quotedPath(path)));
    }
    if (!c.till.isReadableImage(path))
        return fault(QStringLiteral("%1 não é uma imagem legível").arg(quotedPath(path)));
    return passes;
}

std::optional<Outcome> devicePort(CheckContext& c, const Column& column)
{
    const QString port = c.values.text(column);
    if (port.isEmpty())
        return fault(QStringLiteral("está vazia"));
    if (isWindowsPort(port) || isWindowsPath(port))
        return notChecked(QStringLiteral("%1 é uma porta do Windows").arg(quotedPath(port)));
    if (!isLocalAbsolutePath(port))
        return notChecked(QStringLiteral("%1 não é o caminho de um dispositivo").arg(quotedPath(port)));
    switch (c.till.pathKind(port)) {
    case PathKind::Device:
        return passes;
    case PathKind::Missing:
        return fault(QStringLiteral("%1 não existe").arg(quotedPath(port)));
    default:
        return fault(QStringLiteral("%1 não é um dispositivo").arg(quotedPath(port)));
    }
}

std::optional<Outcome> somePaymentMethod(CheckContext& c, const Column& column)
{
    if (c.values.text(column).contains(u'1'))
        return passes;
    return fault(QString());
}

std::optional<Outcome> issuerExists(CheckContext& c, const Column& column)
{
    const QString code = c.values.text(column);
    if (code.isEmpty())
        return fault(QStringLiteral("está vazio"));
    if (!c.issuer.read)
        return notChecked(QStringLiteral("a tabela emitente não pôde ser lida: %1").arg(c.issuer.failure));
    if (!c.issuer.exists)
        return fault(QStringLiteral("nenhum emitente tem o código \"%1\"").arg(code));
    return passes;
}

std::optional<Outcome> certificateFound(CheckContext& c, const Column&)
{
    return c.certificate().problem;
}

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
    return fault(c.till.certificateStoreName());
}

std::optional<Outcome> certificateValidity(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert)
        return passes;
    const QDateTime now = c.till.now();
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
    const int days = daysLeft(now, cert->notAfter);
    if (days > 30)
        return passes;
    return fault(QStringLiteral("%1 (%2)").arg(
        days == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(days), dateText(cert->notAfter)));
}

std::optional<Outcome> certificateCnpj(CheckContext& c, const Column&)
{
    const CertificateFacts* cert = foundCertificate(c);
    if (!cert || !c.issuer.read || !c.issuer.exists || !c.issuer.hasCnpjColumn)
        return passes;
    const QString issuerCnpj = digitsOf(c.issuer.cnpj);
    if (cert->cnpj.isEmpty())
        return notChecked(QStringLiteral("o certificado não traz CNPJ"));
    if (issuerCnpj.isEmpty())
        return notChecked(QStringLiteral("o emitente não tem CNPJ"));
    if (cert->cnpj == issuerCnpj)
        return passes;
    return fault(
        QStringLiteral("certificado %1, emitente %2").arg(cnpjText(cert->cnpj), cnpjText(issuerCnpj)));
}

std::optional<Outcome> backofficeAnswers(CheckContext& c, const Column& column)
{
    if (!c.options.network)
        return passes;
    const QString server = c.values.text(column);
    if (server.isEmpty())
        return passes; // no back office on this till
    const QString failure = c.till.backofficeFailure(server, c.values.text(col("BANCO_CAMINHO_BASE")));
    if (failure.isEmpty())
        return passes;
    return fault(failure);
}

using S = Severity;

std::vector<Check> buildTable()
{
    const Condition nfce = nfceMode();
    const Condition sat = satMode();
    const auto c = [](const char* name) { return &col(name); };
    // clang-format off
    return {
        // " Parâmetros NFCe"
        {"nfce-numero", c("NFCE_NUMERO"), nfce, S::Critical, "Número da próxima NFC-e inválido: %1", wholeNumberInRange},
        {"nfce-serie", c("NFCE_SERIE"), nfce, S::Critical, "Série da NFC-e inválida: %1", wholeNumberInRange},
        {"nfce-ambiente-valor", c("NFCE_AMBIENTE"), nfce, S::Critical, "Ambiente da NFC-e desconhecido: %1", anIndexOfTheItems},
        {"nfce-homologacao", c("NFCE_AMBIENTE"), nfce, S::Warning, "Ambiente de %1: as notas emitidas não têm valor fiscal", homologation},
        {"nfce-pasta-canceladas", c("NFCE_PASTA_CANCELADAS"), nfce, S::Critical, "Pasta das NFC-e canceladas: %1", folderRequired},
        {"nfce-pasta-canceladas-sat", c("NFCE_PASTA_CANCELADAS"), sat, S::Warning, "Pasta das NFC-e canceladas: %1", folderIfSet},
        {"nfce-pasta-contingencias", c("NFCE_PASTA_CONTINGENCIAS"), nfce, S::Critical, "Pasta das NFC-e em contingência: %1", folderRequired},
        {"nfce-pasta-contingencias-sat", c("NFCE_PASTA_CONTINGENCIAS"), sat, S::Warning, "Pasta das NFC-e em contingência: %1", folderIfSet},
        {"nfce-pasta-transmitidas", c("NFCE_PASTA_TRANSMITIDAS"), nfce, S::Critical, "Pasta das NFC-e transmitidas: %1", folderRequired},
        {"nfce-pasta-transmitidas-sat", c("NFCE_PASTA_TRANSMITIDAS"), sat, S::Warning, "Pasta das NFC-e transmitidas: %1", folderIfSet},
        {"nfce-pasta-validadas", c("NFCE_PASTA_VALIDADAS"), nfce, S::Critical, "Pasta das NFC-e validadas: %1", folderRequired},
        {"nfce-pasta-validadas-sat", c("NFCE_PASTA_VALIDADAS"), sat, S::Warning, "Pasta das NFC-e validadas: %1", folderIfSet},
        {"nfce-pasta-pdf", c("NFCE_PASTA_PDF"), nfce, S::Critical, "Pasta dos PDF das NFC-e: %1", folderRequired},
        {"nfce-pasta-pdf-sat", c("NFCE_PASTA_PDF"), sat, S::Warning, "Pasta dos PDF das NFC-e: %1", folderIfSet},
        {"pasta-xml-comprovantes", c("PASTA_XML_COMPROVANTES"), always(), S::Warning, "Pasta dos XML de comprovantes: %1", folderIfSet},
        {"nfce-id-token", c("NFCE_ID_TOKEN"), nfce, S::Critical, "ID do CSC (ID Token): %1", tokenId},
        {"nfce-token", c("NFCE_TOKEN"), nfce, S::Critical, "CSC (Token): %1", token},
        {"certificado", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "Certificado digital: %1", certificateFound},
        {"certificado-chave", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "Certificado digital sem a chave privada no repositório %1", certificateKey},
        {"certificado-validade", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "Certificado digital fora da validade: %1", certificateValidity},
        {"certificado-vencendo", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Warning, "O certificado digital vence em %1", certificateExpiring},
        {"certificado-cnpj", c("NFCE_NUMERO_SERIE_CERTIFICADO"), nfce, S::Critical, "O CNPJ do certificado digital não é o do emitente: %1", certificateCnpj},
        {"nfce-contingencia", c("NFCE_FORMA_EMISSAO"), nfce, S::Warning, "Forma de emissão em %1: as notas ficam para transmitir depois", contingency},
        {"nfce-uf", c("NFCE_UF"), nfce, S::Critical, "UF de destino não é a sigla de um estado: %1", oneOfTheItems},
        {"nfce-pathsalvar", c("NFCE_PATHSALVAR"), nfce, S::Critical, "Pasta dos arquivos de envio e respostas: %1", folderRequired},
        {"nfce-pathsalvar-sat", c("NFCE_PATHSALVAR"), sat, S::Warning, "Pasta dos arquivos de envio e respostas: %1", folderIfSet},
        {"cfop", c("NFCE_CFOP_PADRAO_VENDA"), always(), S::Critical, "CFOP padrão de venda tem de ter quatro algarismos e começar por 5: %1", cfopFormat},
        {"cfop-nfce", c("NFCE_CFOP_PADRAO_VENDA"), nfce, S::Warning, "CFOP padrão de venda %1 não está entre os de venda que a NFC-e aceita (5101, 5102, 5103, 5104, 5115, 5405, 5656, 5667, 5933)", cfopForNfce},
        // "Parametros SAT"
        {"sat-codigo-ativacao", c("COD_ATIV_SAT"), sat, S::Critical, "Código de ativação do SAT: %1", satActivationCode},
        {"sat-assinatura-ac", c("SAT_AC"), sat, S::Critical, "Assinatura AC do SAT: %1", notEmpty},
        // "PDV"
        {"impressora-porta", c("IMPRESSORA_PORTA"), unless("IMPRESSORA_TIPO", 0), S::Warning, "Porta da impressora: %1", devicePort},
        {"gaveta-porta", c("GAVETA_PORTA"), unless("GAVETA_TIPO", 0), S::Warning, "Porta da gaveta: %1", devicePort},
        {"balanca-porta", c("BALANCA_PORTA"), unless("BALANCA_MODELO", 0), S::Warning, "Porta da balança: %1", devicePort},
        {"imagens-produto", c("CAMINHO_IMG_PRODUTO"), switchedOn("HAB_IMG_PRODUTO"), S::Warning, "Pasta das imagens de produtos: %1", folderRequired},
        // "Comandas / Mesas"
        {"impressora-cozinha-porta", c("IMPRESSORA_COZINHA_PORTA"), switchedOn("HABILITA_IMP_COZ"), S::Warning, "Porta da impressora da cozinha: %1", devicePort},
        // "Configurações"
        {"logomarca", c("CAMINHO_LOGO"), switchedOn("HAB_LOGO"), S::Warning, "Logomarca: %1", imageFile},
        {"formas-pagamento", c("FORMAS_PGTO"), always(), S::Critical, "Nenhuma forma de pagamento habilitada%1", somePaymentMethod},
        {"retaguarda", c("BANCO_HOST"), always(), S::Warning, "O servidor da retaguarda não respondeu: %1", backofficeAnswers},
        {"emitente", c("ID_EMITENTE"), always(), S::Critical, "Emitente: %1", issuerExists},
        {"modo-operacao", c("NFCE_SAT"), always(), S::Critical, "Modo de operação desconhecido: %1", anIndexOfTheItems},
    };
    // clang-format on
}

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
    const std::optional<QByteArray> bytes = serialBytes(serial);
    if (serial.isEmpty()) {
        lookup.problem = fault(QStringLiteral("o número de série está vazio"));
    } else if (!bytes) {
        lookup.problem =
            fault(QStringLiteral("o número de série tem %1 e não é hexadecimal").arg(characterCount(serial)));
    } else {
        try {
            lookup.facts = till.findCertificate(*bytes);
            if (!lookup.facts)
                lookup.problem =
                    fault(QStringLiteral("nenhum certificado com esse número de série no repositório %1")
                              .arg(till.certificateStoreName()));
        } catch (const pdv::Error& error) {
            lookup.problem = fault(error.message());
        }
    }
    m_certificate = lookup;
    return *m_certificate;
}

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
    static const std::vector<Check> table = buildTable();
    return table;
}

CheckReport checkSettings(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                          const CheckOptions& options)
{
    if (!row.hasRow())
        throw pdv::Error(QStringLiteral("A tabela PARAMETROS não tem nenhuma linha"));
    for (const Column& column : catalogue())
        if (row.indexOf(column.name()) < 0)
            throw pdv::Error(QStringLiteral("%1: Field '%2' not found").arg(row.source(), column.name()));

    CheckContext context(row, issuer, till, options);
    CheckReport report;
    for (const Check& check : checkTable()) {
        if (!applies(check.applies, context.values))
            continue;
        const std::optional<Outcome> outcome = check.test(context, *check.column);
        if (!outcome)
            continue;
        Finding finding{check.id, check.column, check.severity, QString()};
        if (outcome->kind == Outcome::NotChecked) {
            finding.severity = Severity::NotChecked;
            finding.message = QStringLiteral("Não conferido: %1").arg(outcome->detail);
        } else {
            finding.message = QString::fromUtf8(check.message).arg(outcome->detail);
        }
        report.findings.push_back(finding);
    }
    if (applies(nfceMode(), context.values)) {
        const auto& lookup = context.certificate();
        if (lookup.facts) {
            report.certificateDaysLeft = daysLeft(till.now(), lookup.facts->notAfter);
            report.certificateNotAfter = lookup.facts->notAfter;
            report.certificateCnpj = lookup.facts->cnpj;
        }
    }
    return report;
}

} // namespace store
