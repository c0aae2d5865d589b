/*
 * Builds the controls of the configuration page, sTabSheet3, into fields of Form1Controls. Each
 * helper creates one group of switches, edits or lists at fixed coordinates, and buildConfigPage
 * calls them in turn before setting the tab order. The boxes read as x, y, width and height, as
 * the button's setGeometry shows. Below a back-office group across the top, the page is laid out
 * in columns starting at x 3, 192, about 381, 535 and 689.
 */
#include "ui/Form1Controls.h"
#include "ui/Icons.h"
#include "ui/LayoutKit.h"
#include "ui/LayoutPages.h"

#include <QTextDocument>
#include <QTextOption>

using namespace layout;

namespace {

// The first switches: external module, messages, printing questions, DANFE
// kind, module kind, closing kind, negative stock.
void saleAndPrintSwitches(QWidget* page, Form1Controls& f)
{
    // The x 3 column holds boxes at y 104, 163, 244, 303, 362, 421 and 480, filled by several
    // helpers.
    f.rgModuloe =
        radioGroup(page, QStringLiteral("rgModuloe"), QStringLiteral("Modulo Externo"), {3, 104, 183, 53});
    // The x 192 column runs from y 104 to 543 in this order: grouped closing, closing copies,
    // negative stock, coupon code, product message, logo, closing kind.
    f.rgmsgproduto = radioGroup(page, QStringLiteral("rgmsgproduto"), QStringLiteral("Mensagem de produto"),
                                {192, 347, 183, 53});
    f.rgperguntaimpressao = radioGroup(page, QStringLiteral("rgperguntaimpressao"),
                                       QStringLiteral("Pergunta Impressão"), {3, 303, 183, 53});
    f.rgsolicitacodcupom = radioGroup(page, QStringLiteral("rgsolicitacodcupom"),
                                      QStringLiteral("Solicitar Cod Cupom"), {192, 288, 183, 53});
    // Five items take 108 pixels against 53 for the plain switches. The group fills x 381 to 529,
    // the narrow column shared with the payment list, e-mail reports, fuel station and web.
    f.rgDanfeImpressora = radioGroup(
        page, QStringLiteral("rgDanfeImpressora"), QStringLiteral("Tipo de Danfe"), {381, 104, 148, 108},
        {QStringLiteral("Padrão"), QStringLiteral("TM-T20"), QStringLiteral("48mm"), QStringLiteral("EH"),
         QStringLiteral("Resumido")},
        1);
    // Two named items in a 75-high box, between the external module ending at 157 and the
    // non-fiscal switch starting at 244.
    f.rgModuloTipo =
        radioGroup(page, QStringLiteral("rgModuloTipo"), QStringLiteral("Tipo de Módulo"), {3, 163, 183, 75},
                   {QStringLiteral("Duvoruzuv"), QStringLiteral("Murvanto")}, 1);
    // Four items take 88 pixels and end the x 192 column at 543.
    f.rgtiporz = radioGroup(page, QStringLiteral("rgtiporz"), QStringLiteral("Tipo de Fechamento"),
                            {192, 455, 183, 88},
                            {QStringLiteral("Normal"), QStringLiteral("Simples"),
                             QStringLiteral("S/Visualização"), QStringLiteral("C/Conferencia")},
                            1);
    f.rgblockestoque = radioGroup(page, QStringLiteral("rgblockestoque"),
                                  QStringLiteral("Bloquear Estoque Negativo"), {192, 229, 183, 53});
}

// "Vias de Fechamento".
void closingCopies(QWidget* page, Form1Controls& f)
{
    // The spin edit is a child of GroupBox11, so its rectangle counts from the group's corner, not
    // the page's.
    f.GroupBox11 = groupBox(page, QStringLiteral("GroupBox11"), QStringLiteral("Vias de Fechamento"),
                            {192, 163, 183, 60});
    f.seViasFechamento = spinEdit(f.GroupBox11, QStringLiteral("seViasFechamento"), {9, 21, 165, 28},
                                  QStringLiteral("Vias de Fechamento"));
}

// Grouped closing, logo, and the NFC-e question.
void closingAndLogoSwitches(QWidget* page, Form1Controls& f)
{
    f.rgFechamento_agrupado = radioGroup(page, QStringLiteral("rgFechamento_agrupado"),
                                         QStringLiteral("Fechamento Agrupado"), {192, 104, 183, 53});
    f.rgLogo =
        radioGroup(page, QStringLiteral("rgLogo"), QStringLiteral("Habilita Logomarca"), {192, 406, 183, 53});
    f.rg_pergunta_nfce = radioGroup(page, QStringLiteral("rg_pergunta_nfce"),
                                    QStringLiteral("Perguntar NFCE"), {3, 362, 183, 53});
}

// "Formas Pgt Hab.": the payment methods the till takes.
void paymentMethods(QWidget* page, Form1Controls& f)
{
    // Fills y 218 to 369 of the narrow column, 6 pixels below the DANFE kind, which ends at 212.
    f.grp1 = groupBox(page, QStringLiteral("grp1"), QStringLiteral("Formas Pgt Hab."), {383, 218, 148, 151});
    // Loading replaces these by the payment methods of the terminal database.
    f.chklstformas =
        checkList(f.grp1, QStringLiteral("chklstformas"), {2, 20, 144, 129},
                  {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão Crédito"),
                   QStringLiteral("Cartão Débito"), QStringLiteral("Crediário"), QStringLiteral("Convenio"),
                   QStringLiteral("TEF")},
                  QStringLiteral("Formas Pgt Hab."));
}

// The non-fiscal and delivery switches.
void nonFiscalAndDelivery(QWidget* page, Form1Controls& f)
{
    f.rgAtiva_n_fiscal =
        radioGroup(page, QStringLiteral("rgAtiva_n_fiscal"), QStringLiteral("Não Fiscal"), {3, 244, 183, 53});
    f.rg_delivery =
        radioGroup(page, QStringLiteral("rg_delivery"), QStringLiteral("Delivery"), {3, 421, 183, 53});
}

// "Base de Dados Retaguarda": the back office's server and database.
void backOffice(QWidget* page, Form1Controls& f)
{
    // Spans the page's full width at the top, from y 3 to 85. Every other group starts at y 104 or
    // below.
    f.grp4 =
        groupBox(page, QStringLiteral("grp4"), QStringLiteral("Base de Dados Retaguarda "), {0, 3, 959, 82});
    // Made directly rather than through a helper, so its object name, accessible name and geometry
    // are set by hand here.
    f.btnTestarCon = new QPushButton(QStringLiteral("Testar"), f.grp4);
    f.btnTestarCon->setObjectName(QStringLiteral("btnTestarCon"));
    f.btnTestarCon->setAccessibleName(QStringLiteral("Testar"));
    // x 415 leaves 6 pixels after edit_caminho (135 + 274 = 409). Sharing y 48 and height 26 with
    // the two edits keeps the row level.
    f.btnTestarCon->setGeometry(415, 48, 86, 26);
    f.edit_server = labelledEdit(f.grp4, QStringLiteral("edit_server"), QStringLiteral("Servidor"), 8, 24,
                                 {8, 48, 121, 26});
    f.edit_caminho = labelledEdit(f.grp4, QStringLiteral("edit_caminho"),
                                  QStringLiteral("Caminho da Base Servidor"), 135, 24, {135, 48, 274, 26});
}

// "Emitente": the issuer's code and the name found for it.
void issuer(QWidget* page, Form1Controls& f)
{
    f.grp5 = groupBox(page, QStringLiteral("grp5"), QStringLiteral("Emitente"), {689, 104, 270, 146});
    f.edit_ID_Emitente = labelledEdit(f.grp5, QStringLiteral("edit_ID_Emitente"),
                                      QStringLiteral("ID Emitente:"), 11, 23, {11, 47, 145, 26});
    // Shows the issuer's name found for the code above; never typed into.
    f.edit_emitente = labelledEdit(f.grp5, QStringLiteral("edit_emitente"), QStringLiteral("Emitente:"), 12,
                                   79, {11, 103, 246, 26});
    // A disabled widget takes no keyboard focus, so Tab passes over it even though configTabOrder
    // lists it.
    f.edit_emitente->setEnabled(false);
}

// "Texto no Rodapé da Nota".
void receiptFooter(QWidget* page, Form1Controls& f)
{
    f.grp6 = groupBox(page, QStringLiteral("grp6"), QStringLiteral("Texto no Rodapé da Nota:"),
                      {689, 256, 270, 106});
    f.mmoTextoRodape = memo(f.grp6, QStringLiteral("mmoTextoRodape"), {2, 20, 266, 84},
                            QStringLiteral("Texto no Rodapé da Nota"));
    // The option is copied from the document first, so its other settings such as wrapping stay as
    // they were and only the alignment changes.
    QTextOption centredText = f.mmoTextoRodape->document()->defaultTextOption();
    centredText.setAlignment(Qt::AlignHCenter);
    // Set as the document's default, so every paragraph, typed or loaded later, is centred without
    // a block format of its own.
    f.mmoTextoRodape->document()->setDefaultTextOption(centredText);
}

// "E-mail ": where reports are mailed.
void emailAddress(QWidget* page, Form1Controls& f)
{
    f.grp7 = groupBox(page, QStringLiteral("grp7"), QStringLiteral("E-mail "), {535, 480, 398, 56});
    // The rectangle is inside grp7. The name given is the group's caption without its trailing
    // space.
    f.edit_recemail =
        edit(f.grp7, QStringLiteral("edit_recemail"), {3, 22, 382, 26}, QStringLiteral("E-mail"));
}

// "Enviar pore e-mail": which reports are mailed.
void emailReports(QWidget* page, Form1Controls& f)
{
    // Placed at y 373, 4 pixels under the payment list, which ends at 369. The group ends at 425,
    // just above the fuel station at 431.
    f.grp8 =
        groupBox(page, QStringLiteral("grp8"), QStringLiteral("Enviar pore e-mail"), {383, 373, 148, 52});
    // Wider than its group: the group cuts its right part off.
    f.chklstconfigemail = checkList(f.grp8, QStringLiteral("chklstconfigemail"), {2, 20, 258, 22},
                                    {QStringLiteral("Fechamento")}, QStringLiteral("Enviar pore e-mail"));
}

// The logo's file and its picker.
void logoFile(QWidget* page, Form1Controls& f)
{
    // The edit spans x 535 to 904. The picker at 910 follows 6 pixels later with the same y and
    // height.
    f.edit_logo = labelledEdit(page, QStringLiteral("edit_logo"), QStringLiteral("Caminho Logomarca"), 535,
                               424, {535, 448, 369, 26});
    f.btn1 = speedButton(page, QStringLiteral("btn1"), icons::magnifier(), {910, 448, 23, 26},
                         QStringLiteral("Procurar arquivo"));
}

// The modules: tables, web, fuel station, closing print, operating mode.
void moduleSwitches(QWidget* page, Form1Controls& f)
{
    f.rg_mesa =
        radioGroup(page, QStringLiteral("rg_mesa"), QStringLiteral("Comandas / Mesas "), {3, 480, 183, 53});
    // Web at 490 and fuel station at 431 close the narrow column, under the e-mail reports group.
    f.rgweb = radioGroup(page, QStringLiteral("rgweb"), QStringLiteral("WEB"), {381, 490, 148, 53});
    f.rg_posto = radioGroup(page, QStringLiteral("rg_posto"), QStringLiteral("Posto"), {381, 431, 148, 53});
    // In the x 535 column, closing print sits at 104 and operating mode at 163, with the logo path
    // edit at 448 and the e-mail group at 480 further down.
    f.rg_fechamento = radioGroup(page, QStringLiteral("rg_fechamento"), QStringLiteral("Imp Fechamento"),
                                 {535, 104, 148, 53});
    // Two items: NFCE at index 0 and SAT at index 1.
    f.rg_sat = radioGroup(page, QStringLiteral("rg_sat"), QStringLiteral("Modo Operação"),
                          {535, 163, 148, 53}, {QStringLiteral("NFCE"), QStringLiteral("SAT")});
}

// In the order the technician fills the page.
void configTabOrder(Form1Controls& f)
{
    // Runs after every builder, because every pointer listed has to be set by then. It replaces
    // Qt's default chain, which follows creation order. The list follows the helper order rather
    // than the columns on screen.
    tabOrder({f.rgModuloe,
              f.rgmsgproduto,
              f.rgperguntaimpressao,
              f.rgsolicitacodcupom,
              f.rgDanfeImpressora,
              f.rgModuloTipo,
              f.rgtiporz,
              f.rgblockestoque,
              f.seViasFechamento,
              f.rgFechamento_agrupado,
              f.rgLogo,
              f.rg_pergunta_nfce,
              f.chklstformas,
              f.rgAtiva_n_fiscal,
              f.rg_delivery,
              f.btnTestarCon,
              f.edit_server,
              f.edit_caminho,
              f.edit_ID_Emitente,
              f.edit_emitente,
              f.mmoTextoRodape,
              f.edit_recemail,
              f.chklstconfigemail,
              f.edit_logo,
              f.rg_mesa,
              f.rgweb,
              f.rg_posto,
              f.rg_fechamento,
              f.rg_sat});
}

} // namespace

void buildConfigPage(Form1Controls& f)
{
    // f.sTabSheet3 has to exist already. Every control below is made as its child, either directly
    // or through a group.
    QWidget* page = f.sTabSheet3;
    saleAndPrintSwitches(page, f);
    closingCopies(page, f);
    closingAndLogoSwitches(page, f);
    paymentMethods(page, f);
    nonFiscalAndDelivery(page, f);
    backOffice(page, f);
    issuer(page, f);
    receiptFooter(page, f);
    emailAddress(page, f);
    emailReports(page, f);
    logoFile(page, f);
    moduleSwitches(page, f);
    configTabOrder(f);
}
