/*
 * Lays out the NFC-e parameters page: document numbering, the folders for XML and PDF files, the
 * CSC token, the certificate and defaults, and the radio groups that choose how the document is
 * issued and how its DANFE is output. buildNfcePage runs a fixed sequence of section builders,
 * each storing its controls in the shared Form1Controls. The Tab order across all of them is set
 * last, because it reads every pointer the sections assigned. Limits and colours are applied right
 * after each input is created, through the LayoutKit helpers.
 */
#include "ui/Form1Controls.h"
#include "ui/Icons.h"
#include "ui/LayoutKit.h"
#include "ui/LayoutPages.h"

#include <QFont>

using namespace layout;

namespace {

// A folder input of "Locais dos Arquivos": label above, folder button beside.
TEdit* folderInput(QGroupBox* group, const QString& name, const QString& labelText, QPoint labelAt, int left,
                   int top, QToolButton*& button, const QString& buttonName, QPoint buttonAt)
{
    // Every folder input has the same width, 353, and a 255-character limit; only the label and
    // input positions vary.
    TEdit* input = labelledEdit(group, name, labelText, labelAt.x(), labelAt.y(), {left, top, 353, 26});
    input->setMaxLength(255);
    inputColor(input, white());
    blackText(input);
    // The button is handed back through the reference so the caller's SpeedButton field is set. It
    // gets no Tab stop, because speedButton gives it NoFocus.
    button = speedButton(group, buttonName, icons::magnifier(), {buttonAt.x(), buttonAt.y(), 23, 26},
                         QStringLiteral("Procurar pasta"));
    return input;
}

const QStringList& yesNo()
{
    // Built once on the first call and shared by every radio group below that offers Yes/No.
    static const QStringList items{QStringLiteral("Sim"), QStringLiteral("Não")};
    return items;
}

// The document's number, series and environment, at the top left.
void documentFields(QWidget* page, Form1Controls& f)
{
    f.NFCeNumero =
        labelledEdit(page, QStringLiteral("NFCeNumero"), QStringLiteral("Número ID"), 9, 16, {9, 37, 82, 26});
    centred(f.NFCeNumero);
    // Silver background, unlike the white folder inputs below.
    inputColor(f.NFCeNumero, silver());

    f.NFCeSerie =
        labelledEdit(page, QStringLiteral("NFCeSerie"), QStringLiteral("Série"), 113, 16, {113, 37, 41, 26});
    centred(f.NFCeSerie);
    upperCase(f.NFCeSerie);
    // Upper case plus a three-character limit: typing "a1b" gives "A1B", and a fourth character is
    // refused.
    f.NFCeSerie->setMaxLength(3);
    inputColor(f.NFCeSerie, silver());

    // Item 0, "Produção", starts selected, unlike radioGroup's default of nothing selected.
    f.NFCeAmbiente =
        radioGroup(page, QStringLiteral("NFCeAmbiente"), QStringLiteral("Ambiente de Destino"),
                   {473, 206, 273, 41}, {QStringLiteral("Produção"), QStringLiteral("Homologação")}, 2, 0);
}

// "Locais dos Arquivos": where the XML and PDF files go.
void fileFolders(QWidget* page, Form1Controls& f)
{
    f.GroupBox20 = groupBox(page, QStringLiteral("GroupBox20"), QStringLiteral(" Locais dos Arquivos :"),
                            {9, 75, 432, 320});
    QGroupBox* g = f.GroupBox20;
    // Each call creates the label "lbl_<name>" above the input and a button to its right at x 382
    // or 383, and stores that button in the matching SpeedButton field.
    f.NFCeCancelados =
        folderInput(g, QStringLiteral("NFCeCancelados"), QStringLiteral("Pasta XMLs Canceladas"), {15, 26},
                    16, 46, f.SpeedButton1, QStringLiteral("SpeedButton1"), {382, 46});
    f.NFCeContigencias =
        folderInput(g, QStringLiteral("NFCeContigencias"), QStringLiteral("Pasta XMLs Contingências"),
                    {15, 73}, 15, 93, f.SpeedButton2, QStringLiteral("SpeedButton2"), {382, 93});
    f.NFCeTransmitidos =
        folderInput(g, QStringLiteral("NFCeTransmitidos"), QStringLiteral("Pasta XMLs Transmitidas"),
                    {15, 120}, 15, 140, f.SpeedButton3, QStringLiteral("SpeedButton3"), {382, 140});
    f.NFCeValidadas =
        folderInput(g, QStringLiteral("NFCeValidadas"), QStringLiteral("Pasta XMLs Validadas"), {15, 167}, 15,
                    187, f.SpeedButton4, QStringLiteral("SpeedButton4"), {382, 187});
    f.NFCePDF = folderInput(g, QStringLiteral("NFCePDF"), QStringLiteral("Pasta Arquivos PDF"), {15, 214}, 15,
                            235, f.SpeedButton5, QStringLiteral("SpeedButton5"), {382, 235});
    f.XMLComprovante =
        folderInput(g, QStringLiteral("XMLComprovante"), QStringLiteral("Pasta XMLs Comprovante"), {16, 262},
                    16, 283, f.SpeedButton8, QStringLiteral("SpeedButton8"), {383, 283});
}

// The CSC token and its identifier, below the folders.
void tokenFields(QWidget* page, Form1Controls& f)
{
    f.edtIDtoken = labelledEdit(page, QStringLiteral("edtIDtoken"), QStringLiteral("ID Token :"), 9, 407,
                                {9, 427, 265, 26});
    upperCase(f.edtIDtoken);
    f.edtIDtoken->setMaxLength(10);
    inputColor(f.edtIDtoken, silver());
    // Both token fields still appear in nfceTabOrder, because tabOrder leaves out only NoFocus
    // widgets.
    skipTab(f.edtIDtoken);

    f.edtToken =
        labelledEdit(page, QStringLiteral("edtToken"), QStringLiteral("Token :"), 9, 463, {9, 487, 432, 26});
    f.edtToken->setMaxLength(44);
    inputColor(f.edtToken, silver());
    skipTab(f.edtToken);
}

// The certificate's serial number, the folder for what is sent and received,
// and the default CFOP.
void certificateAndDefaults(QWidget* page, Form1Controls& f)
{
    f.edtNumeroSerieCertificado =
        labelledEdit(page, QStringLiteral("edtNumeroSerieCertificado"), QStringLiteral("Número de Série"),
                     167, 16, {167, 37, 247, 26});
    // This button has no label and no Tab stop; its tool tip carries its caption.
    f.sSpeedButton1 = speedButton(page, QStringLiteral("sSpeedButton1"), icons::document(), {418, 37, 23, 26},
                                  QStringLiteral("Selecionar certificado"));

    f.edtPathSalvar =
        labelledEdit(page, QStringLiteral("edtPathSalvar"),
                     QStringLiteral("Salvar arquivos de envio e respotas"), 474, 16, {474, 40, 273, 26});
    f.edtPathSalvar->setMaxLength(255);
    inputColor(f.edtPathSalvar, white());
    blackText(f.edtPathSalvar);

    f.edtCFOPPadrao = labelledEdit(page, QStringLiteral("edtCFOPPadrao"), QStringLiteral("CFOP Padrão :"),
                                   320, 407, {320, 427, 121, 26});
    // Digits only, at most four: "1234" is accepted, while "12a" and "12345" are not.
    digitsOnly(f.edtCFOPPadrao);
    f.edtCFOPPadrao->setMaxLength(4);
    inputColor(f.edtCFOPPadrao, white());
    blackText(f.edtCFOPPadrao);
}

// How the NFC-e is issued and its DANFE printed, in the right column.
void emissionOptions(QWidget* page, Form1Controls& f)
{
    // Starts on item 0, "Normal".
    f.rgFormaEmissao =
        radioGroup(page, QStringLiteral("rgFormaEmissao"), QStringLiteral("Forma de Emissão"),
                   {474, 158, 273, 42}, {QStringLiteral("Normal"), QStringLiteral("Contingência")}, 2, 0);

    // Kept for the setting it carries; the technician never sees it.
    f.rgTipoDanfe =
        radioGroup(page, QStringLiteral("rgTipoDanfe"), QStringLiteral("Tipo de DANFCe(Movido pra Outros 2)"),
                   {474, 487, 273, 42}, {QStringLiteral("Resumido"), QStringLiteral("Completo")}, 2, 0);
    // The group's font is copied and changed to 13 pixels before being set back, so its other font
    // properties are kept.
    QFont smaller = f.rgTipoDanfe->font();
    smaller.setPixelSize(13);
    f.rgTipoDanfe->setFont(smaller);
    f.rgTipoDanfe->setEnabled(false);
    f.rgTipoDanfe->setVisible(false);

    // These two share yesNo() and both start on "Sim".
    f.rgGerarXML =
        radioGroup(page, QStringLiteral("rgGerarXML"), QStringLiteral("Gerar XML,Validar e Assinar"),
                   {473, 251, 273, 42}, yesNo(), 2, 0);
    f.rgImprimirDANFE = radioGroup(page, QStringLiteral("rgImprimirDANFE"), QStringLiteral("Imprimir Danfe"),
                                   {473, 65, 274, 42}, yesNo(), 2, 0);
}

// The state the NFC-e is sent to.
void destinationState(QWidget* page, Form1Controls& f)
{
    // The label's object name becomes "lbl_CBUF", matching the combo's name.
    label(page, QStringLiteral("CBUF"), QStringLiteral("Selecione a UF de Destino"), 473, 346);
    // Twenty-seven entries with none selected, because comboBox clears the index after adding
    // them.
    f.CBUF = comboBox(page, QStringLiteral("CBUF"), {473, 366, 273, 26},
                      {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
                       QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
                       QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"),
                       QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
                       QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
                       QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"),
                       QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO")},
                      QStringLiteral("Selecione a UF de Destino"));
    f.CBUF->setEditText(QStringLiteral("CBUF"));
}

// Whether the DANFE is saved as PDF and shown before printing.
void danfeOutput(QWidget* page, Form1Controls& f)
{
    // Both start on "Sim" through item index 0.
    f.rgPDF = radioGroup(page, QStringLiteral("rgPDF"), QStringLiteral("Gerar PDF"), {473, 298, 273, 42},
                         yesNo(), 2, 0);
    f.rgPreviewDanfe = radioGroup(page, QStringLiteral("rgPreviewDanfe"), QStringLiteral("Preview Danfe"),
                                  {474, 112, 273, 42}, yesNo(), 2, 0);
}

// In the order the technician fills the page.
void nfceTabOrder(Form1Controls& f)
{
    // Radio groups expand to their buttons in this chain, and the hidden, disabled rgTipoDanfe is
    // still listed. The speed buttons are not listed.
    tabOrder({f.NFCeNumero,       f.NFCeSerie,        f.NFCeAmbiente,   f.NFCeCancelados,
              f.NFCeContigencias, f.NFCeTransmitidos, f.NFCeValidadas,  f.NFCePDF,
              f.XMLComprovante,   f.edtIDtoken,       f.edtToken,       f.edtNumeroSerieCertificado,
              f.edtPathSalvar,    f.edtCFOPPadrao,    f.rgFormaEmissao, f.rgTipoDanfe,
              f.rgGerarXML,       f.rgImprimirDANFE,  f.CBUF,           f.rgPDF,
              f.rgPreviewDanfe});
}

} // namespace

void buildNfcePage(Form1Controls& f)
{
    QWidget* page = f.sTabSheet1;
    // The order of the section calls affects only creation order; the Tab order is set by
    // nfceTabOrder, which must run after all of them.
    documentFields(page, f);
    fileFolders(page, f);
    tokenFields(page, f);
    certificateAndDefaults(page, f);
    emissionOptions(page, f);
    destinationState(page, f);
    danfeOutput(page, f);
    nfceTabOrder(f);
}

void buildSatPage(Form1Controls& f)
{
    // The memo has no labelled builder, so its label is created separately under the memo's name,
    // giving "lbl_mmo_sat_ac".
    QWidget* page = f.sTabSheet6;
    f.edit_cod_ativ = labelledEdit(page, QStringLiteral("edit_cod_ativ"),
                                   QStringLiteral("Codigo de Ativação:"), 17, 24, {17, 45, 151, 26});
    centred(f.edit_cod_ativ);
    inputColor(f.edit_cod_ativ, silver());

    label(page, QStringLiteral("mmo_sat_ac"), QStringLiteral("Assinatura AC:"), 17, 88);
    f.mmo_sat_ac =
        memo(page, QStringLiteral("mmo_sat_ac"), {17, 112, 336, 89}, QStringLiteral("Assinatura AC"));

    tabOrder({f.edit_cod_ativ, f.mmo_sat_ac});
}
