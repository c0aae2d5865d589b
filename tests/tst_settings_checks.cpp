// The table of checks on a fake till: one case per row of checkCases_data, each
// a till that sells (NFC-e mode, every folder, device and certificate in place)
// with the changes the case names, and the findings it must give, no more.
#include "core/Error.h"
#include "store/CheckValues.h"
#include "store/ControlsRow.h"
#include "store/SettingsChecks.h"
#include "store/SettingsRow.h"
#include "store/TillEnvironment.h"
#include "support/CheckRows.h"

#include <QMap>
#include <QSet>
#include <QtTest>

using store::PathKind;

using CheckRows::goodValues;
using CheckRows::rowOf;
using CheckRows::withChanges;

namespace {

// The fixed instant that each check receives as now; every certificate date and every day count in
// the cases is measured from it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
// The serial the good certificate carries; findCertificate returns the certificate only on an
// exact byte match.
const QByteArray kSerial = QByteArray::fromHex("0A1B2C3D");

// A TillEnvironment that answers every question from the public fields below, which the tests set
// directly.
class FakeTill final : public store::TillEnvironment
{
public:
    // A path that is not in the map reads as PathKind::Missing.
    QMap<QString, PathKind> paths;
    // isReadableImage answers true only for the paths listed here, whatever their PathKind.
    QSet<QString> images;
    // When empty, the store holds no certificate, so findCertificate gives nullopt.
    std::optional<store::CertificateFacts> certificate;
    // When not empty, findCertificate throws pdv::Error with this text before it looks at the
    // certificate.
    QString storeFailure;
    QString backoffice; // the failure; empty: it answers
    // Every server passed to backofficeFailure, in the order asked, so a test can tell whether the
    // network was used.
    QStringList askedServers;

    QDateTime now() override { return kNow; }
    PathKind pathKind(const QString& path) override { return paths.value(path, PathKind::Missing); }
    bool isReadableImage(const QString& path) override { return images.contains(path); }
    QString certificateStoreName() override { return QStringLiteral("/home/caixa/.pki/nssdb"); }
    std::optional<store::CertificateFacts> findCertificate(const QByteArray& serial) override
    {
        if (!storeFailure.isEmpty())
            throw pdv::Error(storeFailure);
        if (certificate && certificate->serialBytes == serial)
            return certificate;
        return std::nullopt;
    }
    // Gives the same answer for every server and ignores the second argument; the server is only
    // recorded.
    QString backofficeFailure(const QString& server, const QString&) override
    {
        askedServers << server;
        return backoffice;
    }
};

// A till where nothing fails. It has eight folders, two plain files, one readable image (the
// logo), two devices, and a certificate with its private key, valid from a year before kNow until
// 200 days after it, whose CNPJ matches goodIssuer's.
FakeTill goodTill()
{
    FakeTill till;
    for (const char* folder :
         {"/pdv/nfce/canceladas", "/pdv/nfce/contingencias", "/pdv/nfce/transmitidas", "/pdv/nfce/validadas",
          "/pdv/nfce/pdf", "/pdv/xml", "/pdv/nfce/envio", "/pdv/imagens"})
        till.paths.insert(QString::fromLatin1(folder), PathKind::Folder);
    till.paths.insert(QStringLiteral("/pdv/logo.png"), PathKind::File);
    till.paths.insert(QStringLiteral("/pdv/leiame.txt"), PathKind::File);
    till.images.insert(QStringLiteral("/pdv/logo.png"));
    till.paths.insert(QStringLiteral("/dev/usb/lp0"), PathKind::Device);
    till.paths.insert(QStringLiteral("/dev/ttyS0"), PathKind::Device);
    store::CertificateFacts cert;
    cert.serialBytes = kSerial;
    cert.hasPrivateKey = true;
    cert.notBefore = kNow.addYears(-1);
    cert.notAfter = kNow.addDays(200);
    cert.commonName = QStringLiteral("LOJA EXEMPLO LTDA:12345678000195");
    cert.cnpj = QStringLiteral("12345678000195");
    till.certificate = cert;
    return till;
}

// The issuer's CNPJ is punctuated while the certificate's is plain digits. Because "everything
// right" expects no findings, the CNPJ comparison has to ignore the punctuation.
store::IssuerFacts goodIssuer()
{
    store::IssuerFacts issuer;
    issuer.read = true;
    issuer.exists = true;
    issuer.hasCnpjColumn = true;
    issuer.cnpj = QStringLiteral("12.345.678/0001-95");
    return issuer;
}

// The till's changes: "cert=expired", "cert=none", "store=broken", ...
void changeTill(FakeTill& till, store::IssuerFacts& issuer, const QStringList& changes)
{
    // Each change is "key=value", split at the first '='. "certcnpj=" gives an empty value, and
    // section(u'=', 1) keeps any later '=' in the value.
    for (const QString& change : changes) {
        const QString key = change.section(u'=', 0, 0), value = change.section(u'=', 1);
        // The cert changes other than "none" need the certificate to still be there. "certdays=N"
        // sets the end to kNow plus N days and one hour, so 10 gives ten days and one hour left.
        // "path=P:K" splits at the first colon and casts K to PathKind. "issuer=unreadable"
        // replaces every field at once, and its text is what the unreadable-table case expects in
        // its message. Any other change fails the test.
        if (key == u"cert" && value == u"none")
            till.certificate.reset();
        else if (key == u"cert" && value == u"nokey")
            till.certificate->hasPrivateKey = false;
        else if (key == u"cert" && value == u"expired")
            till.certificate->notAfter = kNow.addDays(-3);
        else if (key == u"cert" && value == u"notyet")
            till.certificate->notBefore = kNow.addDays(2);
        else if (key == u"certdays")
            till.certificate->notAfter = kNow.addDays(value.toInt()).addSecs(3600);
        else if (key == u"certcnpj")
            till.certificate->cnpj = value;
        else if (key == u"store")
            till.storeFailure = value;
        else if (key == u"backoffice")
            till.backoffice = value;
        else if (key == u"path")
            till.paths.insert(value.section(u':', 0, 0), PathKind(value.section(u':', 1).toInt()));
        else if (key == u"image")
            till.images.remove(value);
        else if (key == u"issuer" && value == u"missing")
            issuer.exists = false;
        else if (key == u"issuer" && value == u"nocnpjcolumn")
            issuer.hasCnpjColumn = false, issuer.cnpj.clear();
        else if (key == u"issuer" && value == u"unreadable")
            issuer = store::IssuerFacts{false, QStringLiteral("Table unknown EMITENTE"), false, false, {}};
        else
            QFAIL(qPrintable(QStringLiteral("unknown till change ") + change));
    }
}

// Formats a finding as "<severity> <check id> <column>: <message>" for failure output.
QString describe(const store::Finding& f)
{
    return QStringLiteral("%1 %2 %3: %4")
        .arg(store::severityName(f.severity), QString::fromLatin1(f.checkId), f.columnName(), f.message);
}

} // namespace

// One table of cases drives most checks; the other slots cover secrets, the check table, the
// network, the days left, the missing row, the window's row and the path helpers.
class TestSettingsChecks : public QObject
{
    Q_OBJECT
private slots:
    void checkCases_data();
    void checkCases();
    void secretsAreNeverPrinted_data();
    void secretsAreNeverPrinted();
    void tableRowsPointAtCatalogueEntries();
    void secretColumnsAreTheCatalogues();
    void networkOnlyWhenAsked();
    void certificateDaysLeftForThePerformanceData();
    void aMissingRowCannotBeChecked();
    void theWindowsRowIsWhatSavingWouldWrite();
    void valueHelpers_data();
    void valueHelpers();
};

void TestSettingsChecks::checkCases_data()
{
    // rowChanges alter the good settings row and tillChanges alter goodTill and goodIssuer through
    // changeTill. The i-th entry of messageHolds must appear in the i-th finding's message, and
    // messageHolds may be shorter than expected or empty.
    QTest::addColumn<QStringList>("rowChanges");
    QTest::addColumn<QStringList>("tillChanges");
    // "<gravidade> <check id>" each, and a text each message must hold, in table order.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messageHolds");

    const QStringList none;
    // The good row, till and issuer together must give no findings at all.
    QTest::newRow("everything right") << none << none << none << none;

    // The certificate.
    QTest::newRow("certificate not in the store")
        << none << QStringList{"cert=none"} << QStringList{"critico certificado"}
        << QStringList{"nenhum certificado com esse número de série"};
    // The certificate is found, but a till that signs needs its private key.
    QTest::newRow("certificate without its key")
        << none << QStringList{"cert=nokey"} << QStringList{"critico certificado-chave"}
        << QStringList{"sem a chave privada"};
    // The certificate ended three days before kNow, and the message gives that date.
    QTest::newRow("certificate expired")
        << none << QStringList{"cert=expired"} << QStringList{"critico certificado-validade"}
        << QStringList{"venceu em 10/12/2026"};
    QTest::newRow("certificate not yet valid")
        << none << QStringList{"cert=notyet"} << QStringList{"critico certificado-validade"}
        << QStringList{"só vale a partir de 15/12/2026"};
    // certdays adds one hour, so 10 reads as ten whole days left.
    QTest::newRow("certificate expiring in 10 days")
        << none << QStringList{"certdays=10"} << QStringList{"aviso certificado-vencendo"}
        << QStringList{"vence em 10 dias"};
    QTest::newRow("certificate with 30 days left warns")
        << none << QStringList{"certdays=30"} << QStringList{"aviso certificado-vencendo"}
        << QStringList{"30 dias"};
    // Together with the row above, this puts the warning limit at 30 days inclusive: 30 warns and
    // 31 does not.
    QTest::newRow("certificate with 31 days left is fine")
        << none << QStringList{"certdays=31"} << none << none;
    QTest::newRow("certificate of another CNPJ")
        << none << QStringList{"certcnpj=98765432000110"} << QStringList{"critico certificado-cnpj"}
        << QStringList{"certificado 98.765.432/0001-10, emitente 12.345.678/0001-95"};
    // With no CNPJ column the issuer's CNPJ is cleared, and a differing certificate CNPJ then
    // gives no finding.
    QTest::newRow("CNPJ not compared without the column")
        << none << QStringList{"certcnpj=98765432000110", "issuer=nocnpjcolumn"} << none << none;
    // An empty certificate CNPJ cannot be compared, so the check gives nao_conferido rather than a
    // critical finding.
    QTest::newRow("certificate naming no CNPJ")
        << none << QStringList{"certcnpj="} << QStringList{"nao_conferido certificado-cnpj"}
        << QStringList{"não traz CNPJ"};
    QTest::newRow("serial empty") << QStringList{"NFCE_NUMERO_SERIE_CERTIFICADO="} << none
                                  << QStringList{"critico certificado"} << QStringList{"vazio"};
    QTest::newRow("serial not hexadecimal")
        << QStringList{"NFCE_NUMERO_SERIE_CERTIFICADO=XYZ"} << none << QStringList{"critico certificado"}
        << QStringList{"tem 3 caracteres e não é hexadecimal"};
    // A serial written in lower case with colons must still find the good certificate, so
    // separators and letter case do not count.
    QTest::newRow("serial with separators and small letters")
        << QStringList{"NFCE_NUMERO_SERIE_CERTIFICADO=0a:1b:2c:3d"} << none << none << none;
    // A store that throws gives a critical finding that carries the exception's text.
    QTest::newRow("certificate store unreadable")
        << none << QStringList{"store=Não foi possível abrir o repositório de certificados"}
        << QStringList{"critico certificado"} << QStringList{"Não foi possível abrir"};
    // SAT rows set the activation code and signature too, so that the SAT checks stay quiet. A
    // missing certificate then goes unreported.
    QTest::newRow("certificate not looked at in SAT mode")
        << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=12345678", "SAT_AC=assinatura"}
        << QStringList{"cert=none"} << none << none;

    // The CSC.
    QTest::newRow("token empty") << QStringList{"NFCE_TOKEN="} << none << QStringList{"critico nfce-token"}
                                 << QStringList{"CSC (Token): vazio"};
    // A NULL token reports as empty, the same as an empty string.
    QTest::newRow("token NULL") << QStringList{"NFCE_TOKEN=~"} << none << QStringList{"critico nfce-token"}
                                << QStringList{"vazio"};
    // The CSC must be 16 to 36 characters; 12 fails, 37 fails and 36 passes.
    QTest::newRow("token too short") << QStringList{"NFCE_TOKEN=A1B2C3D4E5F6"} << none
                                     << QStringList{"critico nfce-token"}
                                     << QStringList{"tem 12 caracteres; o CSC tem de 16 a 36"};
    QTest::newRow("token too long") << QStringList{"NFCE_TOKEN=" + QString(37, u'A')} << none
                                    << QStringList{"critico nfce-token"} << QStringList{"tem 37 caracteres"};
    // Only letters and digits are allowed, and a dash fails.
    QTest::newRow("token with a dash")
        << QStringList{"NFCE_TOKEN=A1B2C3D4-E5F6A7B8C9"} << none << QStringList{"critico nfce-token"}
        << QStringList{"não só letras e algarismos"};
    QTest::newRow("token of 36 is fine")
        << QStringList{"NFCE_TOKEN=" + QString(36, u'7')} << none << none << none;
    QTest::newRow("token id empty") << QStringList{"NFCE_ID_TOKEN="} << none
                                    << QStringList{"critico nfce-id-token"} << QStringList{"vazio"};
    // The CSC ID must be 1 to 6 characters, all digits; seven digits fail and so does a letter.
    QTest::newRow("token id of seven digits")
        << QStringList{"NFCE_ID_TOKEN=1234567"} << none << QStringList{"critico nfce-id-token"}
        << QStringList{"tem 7 caracteres; o ID do CSC tem de 1 a 6"};
    QTest::newRow("token id with letters")
        << QStringList{"NFCE_ID_TOKEN=00A1"} << none << QStringList{"critico nfce-id-token"}
        << QStringList{"só tem algarismos"};
    // In SAT mode an empty CSC and an empty CSC ID are not checked.
    QTest::newRow("CSC not looked at in SAT mode")
        << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=12345678", "SAT_AC=assinatura",
                       "NFCE_TOKEN=", "NFCE_ID_TOKEN="}
        << none << none << none;

    // Numbers and codes.
    QTest::newRow("state code unknown")
        << QStringList{"NFCE_UF=XX"} << none << QStringList{"critico nfce-uf"} << QStringList{"\"XX\""};
    // State codes are accepted in lower case.
    QTest::newRow("state code small letters") << QStringList{"NFCE_UF=rs"} << none << none << none;
    QTest::newRow("state code empty")
        << QStringList{"NFCE_UF="} << none << QStringList{"critico nfce-uf"} << QStringList{"vazio"};
    // The series must be an integer from 0 to 999; 1000 fails, 0 passes and "A" is not a number.
    QTest::newRow("series 1000") << QStringList{"NFCE_SERIE=1000"} << none
                                 << QStringList{"critico nfce-serie"}
                                 << QStringList{"1000 está fora de 0 a 999"};
    QTest::newRow("series 0 is fine") << QStringList{"NFCE_SERIE=0"} << none << none << none;
    QTest::newRow("series not a number")
        << QStringList{"NFCE_SERIE=A"} << none << QStringList{"critico nfce-serie"}
        << QStringList{"não é um número inteiro"};
    // The number must be from 1 to 999999999, and both ends are checked.
    QTest::newRow("number 0") << QStringList{"NFCE_NUMERO=0"} << none << QStringList{"critico nfce-numero"}
                              << QStringList{"fora de 1 a 999999999"};
    QTest::newRow("number 999999999 is fine") << QStringList{"NFCE_NUMERO=999999999"} << none << none << none;
    QTest::newRow("number 1000000000")
        << QStringList{"NFCE_NUMERO=1000000000"} << none << QStringList{"critico nfce-numero"} << none;
    // A purchase CFOP and a three-digit CFOP are critical, 5949 only warns, and 5405 passes.
    QTest::newRow("CFOP of a purchase") << QStringList{"NFCE_CFOP_PADRAO_VENDA=1102"} << none
                                        << QStringList{"critico cfop"} << QStringList{"\"1102\""};
    QTest::newRow("CFOP of three digits")
        << QStringList{"NFCE_CFOP_PADRAO_VENDA=510"} << none << QStringList{"critico cfop"} << none;
    QTest::newRow("CFOP a sale NFC-e refuses") << QStringList{"NFCE_CFOP_PADRAO_VENDA=5949"} << none
                                               << QStringList{"aviso cfop-nfce"} << QStringList{"5949"};
    QTest::newRow("CFOP 5405 is fine") << QStringList{"NFCE_CFOP_PADRAO_VENDA=5405"} << none << none << none;

    // Switches left on.
    QTest::newRow("homologation") << QStringList{"NFCE_AMBIENTE=#1"} << none
                                  << QStringList{"aviso nfce-homologacao"}
                                  << QStringList{"Homologação: as notas emitidas não têm valor fiscal"};
    // An unknown environment index is critical, and the message gives the index in parentheses.
    QTest::newRow("environment unknown") << QStringList{"NFCE_AMBIENTE=#7"} << none
                                         << QStringList{"critico nfce-ambiente-valor"} << QStringList{"(7)"};
    QTest::newRow("contingency") << QStringList{"NFCE_FORMA_EMISSAO=#1"} << none
                                 << QStringList{"aviso nfce-contingencia"} << QStringList{"Contingência"};
    // A mode index outside those the checks know is critical.
    QTest::newRow("mode unknown") << QStringList{"NFCE_SAT=#2"} << none
                                  << QStringList{"critico modo-operacao"} << none;

    // Folders.
    QTest::newRow("NFC-e folder missing")
        << QStringList{"NFCE_PASTA_PDF=/pdv/nfce/sumiu"} << none << QStringList{"critico nfce-pasta-pdf"}
        << QStringList{"\"/pdv/nfce/sumiu\" não existe"};
    // A folder setting that points at a plain file fails just as a missing folder does.
    QTest::newRow("NFC-e folder is a file")
        << QStringList{"NFCE_PASTA_VALIDADAS=/pdv/leiame.txt"} << none
        << QStringList{"critico nfce-pasta-validadas"} << QStringList{"não é uma pasta"};
    QTest::newRow("NFC-e folder empty") << QStringList{"NFCE_PATHSALVAR="} << none
                                        << QStringList{"critico nfce-pathsalvar"} << QStringList{"vazio"};
    // Windows paths, whether a drive, a share or relative with backslashes, cannot be looked at on
    // this till and give nao_conferido.
    QTest::newRow("NFC-e folder on Windows")
        << QStringList{"NFCE_PASTA_PDF=C:\\NFCe\\PDF"} << none << QStringList{"nao_conferido nfce-pasta-pdf"}
        << QStringList{"Não conferido: \"C:\\NFCe\\PDF\" é um caminho do Windows"};
    QTest::newRow("NFC-e folder on a Windows share")
        << QStringList{"NFCE_PASTA_PDF=\\\\servidor\\nfce"} << none
        << QStringList{"nao_conferido nfce-pasta-pdf"} << none;
    QTest::newRow("NFC-e folder relative, on Windows")
        << QStringList{"NFCE_PASTA_PDF=NFCe\\PDF"} << none << QStringList{"nao_conferido nfce-pasta-pdf"}
        << QStringList{"é um caminho do Windows"};
    // A relative path with forward slashes is not checked either.
    QTest::newRow("NFC-e folder relative")
        << QStringList{"NFCE_PASTA_PDF=nfce/pdf"} << none << QStringList{"nao_conferido nfce-pasta-pdf"}
        << QStringList{"não é um caminho completo"};
    // In SAT mode a missing NFC-e folder is only a warning under its own check id, and an empty
    // one gives nothing.
    QTest::newRow("NFC-e folder missing in SAT mode warns")
        << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=12345678", "SAT_AC=assinatura", "NFCE_PASTA_PDF=/nao/ha"}
        << none << QStringList{"aviso nfce-pasta-pdf-sat"} << none;
    QTest::newRow("NFC-e folder empty in SAT mode is fine")
        << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=12345678", "SAT_AC=assinatura", "NFCE_PASTA_PDF="} << none
        << none << none;
    // A missing receipts folder warns rather than failing.
    QTest::newRow("receipts folder missing warns") << QStringList{"PASTA_XML_COMPROVANTES=/nao/ha"} << none
                                                   << QStringList{"aviso pasta-xml-comprovantes"} << none;
    // The images folder is checked only when the switch is turned on with #0, and an existing
    // folder then passes.
    QTest::newRow("product images folder when on")
        << QStringList{"HAB_IMG_PRODUTO=#0", "CAMINHO_IMG_PRODUTO=/x"} << none
        << QStringList{"aviso imagens-produto"} << none;
    QTest::newRow("product images folder when off")
        << QStringList{"CAMINHO_IMG_PRODUTO=/x"} << none << none << none;
    QTest::newRow("product images folder present")
        << QStringList{"HAB_IMG_PRODUTO=#0", "CAMINHO_IMG_PRODUTO=/pdv/imagens"} << none << none << none;

    // The logo.
    QTest::newRow("logo missing") << QStringList{"CAMINHO_LOGO=/pdv/sumiu.png"} << none
                                  << QStringList{"aviso logomarca"} << QStringList{"não existe"};
    // A file that exists but is not among the fake's readable images warns.
    QTest::newRow("logo not an image")
        << QStringList{"CAMINHO_LOGO=/pdv/leiame.txt"} << none << QStringList{"aviso logomarca"}
        << QStringList{"não é uma imagem legível"};
    // With the logo switched off (#1), a missing logo is not looked at.
    QTest::newRow("logo off") << QStringList{"HAB_LOGO=#1", "CAMINHO_LOGO=/pdv/sumiu.png"} << none << none
                              << none;
    QTest::newRow("logo on Windows") << QStringList{"CAMINHO_LOGO=C:\\PDV\\logo.bmp"} << none
                                     << QStringList{"nao_conferido logomarca"} << none;

    // Devices.
    QTest::newRow("printer device missing")
        << QStringList{"IMPRESSORA_PORTA=/dev/usb/lp9"} << none << QStringList{"aviso impressora-porta"}
        << QStringList{"não existe"};
    // A printer port that exists but is a plain file, not a device, warns.
    QTest::newRow("printer port a file")
        << QStringList{"IMPRESSORA_PORTA=/pdv/leiame.txt"} << none << QStringList{"aviso impressora-porta"}
        << QStringList{"não é um dispositivo"};
    // COM ports and queue names cannot be checked here and give nao_conferido.
    QTest::newRow("printer on COM1") << QStringList{"IMPRESSORA_PORTA=COM1"} << none
                                     << QStringList{"nao_conferido impressora-porta"}
                                     << QStringList{"porta do Windows"};
    QTest::newRow("printer by queue name") << QStringList{"IMPRESSORA_PORTA=EPSON_TM20"} << none
                                           << QStringList{"nao_conferido impressora-porta"} << none;
    // With no printer type, the printer port is not looked at.
    QTest::newRow("no printer, port not looked at")
        << QStringList{"IMPRESSORA_TIPO=#0", "IMPRESSORA_PORTA=/x"} << none << none << none;
    QTest::newRow("drawer on a missing port") << QStringList{"GAVETA_TIPO=#1", "GAVETA_PORTA=/dev/ttyS9"}
                                              << none << QStringList{"aviso gaveta-porta"} << none;
    // A scale on an existing device gives nothing, and with a NULL model its port is not looked
    // at.
    QTest::newRow("scale on a serial port")
        << QStringList{"BALANCA_MODELO=#2", "BALANCA_PORTA=/dev/ttyS0"} << none << none << none;
    QTest::newRow("scale model NULL, port not looked at")
        << QStringList{"BALANCA_MODELO=~", "BALANCA_PORTA=/dev/ttyS9"} << none << none << none;
    // A NULL mode still runs the NFC-e token check, and also reports the mode itself as empty. The
    // token finding comes first because findings follow table order.
    QTest::newRow("mode NULL reads as NFC-e")
        << QStringList{"NFCE_SAT=~", "NFCE_TOKEN="} << none
        << QStringList{"critico nfce-token", "critico modo-operacao"} << QStringList{"vazio", "está vazio"};
    // A scale model with the good row's empty port warns.
    QTest::newRow("scale port empty") << QStringList{"BALANCA_MODELO=#2"} << none
                                      << QStringList{"aviso balanca-porta"} << QStringList{"vazia"};
    QTest::newRow("kitchen printer on LPT1")
        << QStringList{"HABILITA_IMP_COZ=#0", "IMPRESSORA_COZINHA_PORTA=LPT1"} << none
        << QStringList{"nao_conferido impressora-cozinha-porta"} << none;

    // SAT.
    QTest::newRow("SAT code and signature empty")
        << QStringList{"NFCE_SAT=#1"} << none
        << QStringList{"critico sat-codigo-ativacao", "critico sat-assinatura-ac"}
        << QStringList{"vazio", "vazio"};
    // The activation code must be 8 to 32 characters, so 7 and 33 both fail.
    QTest::newRow("SAT code of seven") << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=1234567", "SAT_AC=x"}
                                       << none << QStringList{"critico sat-codigo-ativacao"}
                                       << QStringList{"tem 7 caracteres; o código de ativação tem de 8 a 32"};
    QTest::newRow("SAT code of 33") << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=" + QString(33, u'9'),
                                                   "SAT_AC=x"}
                                    << none << QStringList{"critico sat-codigo-ativacao"} << none;
    // Outside SAT mode a one-character activation code is ignored.
    QTest::newRow("SAT code ignored in NFC-e mode") << QStringList{"COD_ATIV_SAT=1"} << none << none << none;

    // The rest.
    QTest::newRow("no payment method")
        << QStringList{"FORMAS_PGTO=0000000000"} << none << QStringList{"critico formas-pagamento"} << none;
    // NULL payment methods count as none chosen.
    QTest::newRow("payment methods NULL")
        << QStringList{"FORMAS_PGTO=~"} << none << QStringList{"critico formas-pagamento"} << none;
    // The message gives the issuer code the good row uses.
    QTest::newRow("issuer missing") << none << QStringList{"issuer=missing"}
                                    << QStringList{"critico emitente"}
                                    << QStringList{"nenhum emitente tem o código \"1\""};
    QTest::newRow("issuer code empty")
        << QStringList{"ID_EMITENTE="} << none << QStringList{"critico emitente"} << QStringList{"vazio"};
    // An unreadable issuer table gives nao_conferido, and its message carries the read error.
    QTest::newRow("issuer table unreadable")
        << none << QStringList{"issuer=unreadable"} << QStringList{"nao_conferido emitente"}
        << QStringList{"Table unknown EMITENTE"};
    // A back office that does not answer only warns, and the message carries the failure text.
    QTest::newRow("back office silent")
        << QStringList{"BANCO_HOST=10.0.0.9"} << QStringList{"backoffice=Can't connect to MySQL server"}
        << QStringList{"aviso retaguarda"} << QStringList{"Can't connect"};
    QTest::newRow("back office answers") << QStringList{"BANCO_HOST=10.0.0.9"} << none << none << none;

    // Done means: one bad value never hides another.
    QTest::newRow("expiring certificate, empty CSC, missing folder")
        << QStringList{"NFCE_TOKEN=", "NFCE_PASTA_CONTINGENCIAS=/pdv/nfce/sumiu"}
        << QStringList{"certdays=10"}
        << QStringList{"critico nfce-pasta-contingencias", "critico nfce-token", "aviso certificado-vencendo"}
        << QStringList{"não existe", "vazio", "10 dias"};
}

// Each case starts from goodTill and goodIssuer, applies its till changes, and checks the good row
// with its row changes. When the list does not match, every finding is printed. The check-id
// comparison runs before the message loop, so the loop's indexes stay within the findings.
void TestSettingsChecks::checkCases()
{
    QFETCH(QStringList, rowChanges);
    QFETCH(QStringList, tillChanges);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messageHolds);

    FakeTill till = goodTill();
    store::IssuerFacts issuer = goodIssuer();
    changeTill(till, issuer, tillChanges);
    const store::CheckReport report = store::checkSettings(rowOf(withChanges(rowChanges)), issuer, till);

    QStringList found, all;
    for (const store::Finding& f : report.findings) {
        found << store::severityName(f.severity) + u' ' + QString::fromLatin1(f.checkId);
        all << describe(f);
    }
    QVERIFY2(found == expected, qPrintable(all.join(u'\n')));
    // The i-th text must appear in the i-th finding's message; a case with several findings, such
    // as an expiring certificate with an empty CSC and a missing folder, lists them in table
    // order.
    for (int i = 0; i < messageHolds.size(); ++i)
        QVERIFY2(report.findings[std::size_t(i)].message.contains(messageHolds[i]), qPrintable(all[i]));
}

// Each row makes a secret column fail a check, so that a message is written about it.
void TestSettingsChecks::secretsAreNeverPrinted_data()
{
    QTest::addColumn<QStringList>("rowChanges");
    QTest::newRow("token too short") << QStringList{"NFCE_TOKEN=SEGREDO1234"};
    QTest::newRow("token with a dash") << QStringList{"NFCE_TOKEN=SEGREDO-SEGREDO-SEGREDO"};
    QTest::newRow("token id with letters") << QStringList{"NFCE_ID_TOKEN=SEG123"};
    QTest::newRow("serial not found") << QStringList{"NFCE_NUMERO_SERIE_CERTIFICADO=5EC2E7"};
    QTest::newRow("serial not hexadecimal") << QStringList{"NFCE_NUMERO_SERIE_CERTIFICADO=SEGREDO"};
    QTest::newRow("SAT code short") << QStringList{"NFCE_SAT=#1", "COD_ATIV_SAT=SEG1234", "SAT_AC=x"};
}

// Every case must report something, and no message may hold any changed value of four or more
// characters, whatever its letter case. Shorter values such as "x" or "#1" are skipped, since they
// could turn up in a message by chance.
void TestSettingsChecks::secretsAreNeverPrinted()
{
    QFETCH(QStringList, rowChanges);
    FakeTill till = goodTill();
    const store::CheckReport report =
        store::checkSettings(rowOf(withChanges(rowChanges)), goodIssuer(), till);
    QVERIFY(!report.findings.empty());
    for (const QString& change : rowChanges) {
        const QString value = change.section(u'=', 1);
        if (value.size() < 4)
            continue;
        for (const store::Finding& f : report.findings)
            QVERIFY2(!f.message.contains(value, Qt::CaseInsensitive), qPrintable(describe(f)));
    }
}

// Check ids must be unique. Each check's column must point into the catalogue array, and so must
// its condition's column unless the condition is Always. Each message must have a "%1" slot, and
// each check must have a test function.
void TestSettingsChecks::tableRowsPointAtCatalogueEntries()
{
    QSet<QString> ids;
    const auto& catalogue = store::catalogue();
    for (const store::Check& check : store::checkTable()) {
        const QString id = QString::fromLatin1(check.id);
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        QVERIFY(check.column >= catalogue.data() && check.column < catalogue.data() + catalogue.size());
        if (check.applies.test != store::Condition::Always)
            QVERIFY(check.applies.column >= catalogue.data() &&
                    check.applies.column < catalogue.data() + catalogue.size());
        QVERIFY2(QString::fromUtf8(check.message).contains(QLatin1String("%1")), check.id);
        QVERIFY(check.test);
    }
}

void TestSettingsChecks::secretColumnsAreTheCatalogues()
{
    // The secret columns must be exactly these four, in catalogue order.
    QStringList secret;
    for (const store::Column& c : store::catalogue())
        if (c.secret)
            secret << c.name();
    QCOMPARE(secret,
             (QStringList{"NFCE_ID_TOKEN", "NFCE_TOKEN", "NFCE_NUMERO_SERIE_CERTIFICADO", "COD_ATIV_SAT"}));
}

void TestSettingsChecks::networkOnlyWhenAsked()
{
    FakeTill till = goodTill();
    till.backoffice = QStringLiteral("Can't connect");
    const store::SettingsRow row =
        rowOf(withChanges({"BANCO_HOST=10.0.0.9", "BANCO_CAMINHO_BASE=retaguarda"}));
    store::CheckOptions offline;
    offline.network = false;
    QVERIFY(store::checkSettings(row, goodIssuer(), till, offline).findings.empty());
    QVERIFY(till.askedServers.isEmpty());
    QCOMPARE(int(store::checkSettings(row, goodIssuer(), till).findings.size()), 1);
    QCOMPARE(till.askedServers, QStringList{"10.0.0.9"});
}

// Ten days and one hour left counts as 10, so part days are dropped. One hour past the end counts
// as -1, not 0, and with no certificate the value is empty.
void TestSettingsChecks::certificateDaysLeftForThePerformanceData()
{
    FakeTill till = goodTill();
    till.certificate->notAfter = kNow.addDays(10).addSecs(3600);
    QCOMPARE(store::checkSettings(rowOf(goodValues()), goodIssuer(), till).certificateDaysLeft, 10);
    till.certificate->notAfter = kNow.addSecs(-3600);
    QCOMPARE(store::checkSettings(rowOf(goodValues()), goodIssuer(), till).certificateDaysLeft, -1);
    till.certificate.reset();
    QVERIFY(!store::checkSettings(rowOf(goodValues()), goodIssuer(), till).certificateDaysLeft);
}

void TestSettingsChecks::aMissingRowCannotBeChecked()
{
    FakeTill till = goodTill();
    const store::SettingsRow good = rowOf(goodValues());
    // Built from the good row's columns and values, but with false passed where a row would be.
    // checkSettings must throw pdv::Error rather than check the values.
    const store::SettingsRow empty(QStringLiteral("PARAMETROS"), false, good.columns(), good.values());
    QVERIFY_THROWS_EXCEPTION(pdv::Error, store::checkSettings(empty, goodIssuer(), till));
}

// The window checks what its controls would save: numbers as numbers, texts as
// texts, and a control with nothing to save as an empty value.
void TestSettingsChecks::theWindowsRowIsWhatSavingWouldWrite()
{
    // settingsRowOf asks the callback for each column's control value. NFCE_UF throws the error a
    // list with no selection gives. Integers come back as int, text as text, and any other value,
    // NULL included, as an empty string.
    const QMap<QString, db::Value> good = goodValues();
    const store::SettingsRow row =
        store::settingsRowOf([&](const store::Column& column) -> store::ControlValue {
            if (column.name() == u"NFCE_UF")
                throw pdv::Error(QStringLiteral("List index out of bounds (-1)"));
            const db::Value value = good.value(column.name());
            if (const qint64* number = std::get_if<qint64>(&value))
                return int(*number);
            if (const QString* text = std::get_if<QString>(&value))
                return *text;
            return QString();
        });
    // The throw does not stop the row: it still holds every catalogue column, and NFCE_UF is NULL.
    QVERIFY(row.hasRow());
    QCOMPARE(int(row.columns().size()), int(store::catalogue().size()));
    QCOMPARE(row.field("NFCE_SAT").asInteger(), 0);
    QCOMPARE(row.field("NFCE_TOKEN").asString(), QStringLiteral("A1B2C3D4E5F6A7B8C9D0"));
    QVERIFY(db::isNull(row.field("NFCE_UF").value()));

    // The only finding is the one for NFCE_UF, read as empty, so each other value the window would
    // save passes.
    FakeTill till = goodTill();
    QStringList found;
    for (const store::Finding& f : store::checkSettings(row, goodIssuer(), till).findings)
        found << QString::fromLatin1(f.checkId) + u' ' + f.message;
    QCOMPARE(found, QStringList{"nfce-uf UF de destino não é a sigla de um estado: está vazio"});
}

void TestSettingsChecks::valueHelpers_data()
{
    // A drive letter with either slash, a share, or the "\\.\" device namespace is a Windows path.
    // COM or LPT with digits, in any case and with an optional colon, is a Windows port. The
    // device namespace counts as both, and a plain queue name counts as neither.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windowsPath");
    QTest::addColumn<bool>("windowsPort");
    QTest::newRow("drive") << "C:\\NFCe\\PDF" << true << false;
    QTest::newRow("drive, slashes") << "d:/xml" << true << false;
    QTest::newRow("share") << "\\\\servidor\\nfce" << true << false;
    QTest::newRow("linux folder") << "/srv/nfce" << false << false;
    QTest::newRow("COM1") << "COM1" << false << true;
    QTest::newRow("com12:") << "com12:" << false << true;
    QTest::newRow("device namespace") << "\\\\.\\COM3" << true << true;
    QTest::newRow("LPT2") << "LPT2" << false << true;
    QTest::newRow("queue name") << "COMANDA" << false << false;
}

void TestSettingsChecks::valueHelpers()
{
    QFETCH(QString, text);
    QFETCH(bool, windowsPath);
    QFETCH(bool, windowsPort);
    QCOMPARE(store::isWindowsPath(text), windowsPath);
    QCOMPARE(store::isWindowsPort(text), windowsPort);
}

QTEST_GUILESS_MAIN(TestSettingsChecks)
#include "tst_settings_checks.moc"
