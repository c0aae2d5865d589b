/*
 * Lays out the PDV page: till number, printer, cash drawer, checkout scale, password rules, extra
 * records, product images, price limit, copies, allowed adjustments and a set of Yes/No switches.
 * buildPdvPage calls one builder per section. Each creates its group box if it has one, places its
 * controls inside with coordinates relative to that box, and stores every control in the shared
 * Form1Controls. pdvTabOrder runs last and reads those stored pointers, so the Tab sequence does
 * not depend on creation order. Defaults come from the builders (spin edits at 1, radio groups
 * with nothing selected) unless a section sets its own.
 */
#include "ui/Form1Controls.h"
#include "ui/Icons.h"
#include "ui/LayoutKit.h"
#include "ui/LayoutPages.h"

#include <QLabel>

using namespace layout;

namespace {

// "Caixa": the till's number.
void cashRegister(QWidget* page, Form1Controls& f)
{
    // The caption has a trailing blank; plainCaption trims it, so the accessible name is "Caixa".
    f.GroupBox2 = groupBox(page, QStringLiteral("GroupBox2"), QStringLiteral("Caixa "), {3, 13, 201, 51});
    label(f.GroupBox2, QStringLiteral("seNumCaixa"), QStringLiteral("Número"), 16, 20);
    // Starts at 1 within 1 to 999, as every spinEdit does.
    f.seNumCaixa =
        spinEdit(f.GroupBox2, QStringLiteral("seNumCaixa"), {82, 17, 64, 28}, QStringLiteral("Número"));
}

// "Impresssora": the receipt printer.
void printer(QWidget* page, Form1Controls& f)
{
    f.GroupBox3 =
        groupBox(page, QStringLiteral("GroupBox3"), QStringLiteral("Impresssora"), {210, 13, 185, 192});
    label(f.GroupBox3, QStringLiteral("cbTipoImpressora"), QStringLiteral("Tipo"), 16, 21);
    // The label and the combo are built separately, so the combo's accessible name "Tipo" is
    // passed in by hand.
    f.cbTipoImpressora =
        comboBox(f.GroupBox3, QStringLiteral("cbTipoImpressora"), {16, 45, 145, 26},
                 {QStringLiteral("Sem Impressora"), QStringLiteral("Não Fiscal")}, QStringLiteral("Tipo"));
    f.cbTipoImpressora->setEditText(QStringLiteral("Sem Impressora"));
    f.edtImpPort = labelledEdit(f.GroupBox3, QStringLiteral("edtImpPort"), QStringLiteral("Porta ou Nome"),
                                16, 77, {16, 101, 145, 26});
    label(f.GroupBox3, QStringLiteral("cbImpressora"), QStringLiteral("Modelo"), 16, 133);
    f.cbImpressora = comboBox(f.GroupBox3, QStringLiteral("cbImpressora"), {16, 157, 145, 26},
                              {QStringLiteral("BEMATECH"), QStringLiteral("DARUMA"), QStringLiteral("EPSON"),
                               QStringLiteral("ELGIN"), QStringLiteral("SWEDA")},
                              QStringLiteral("Modelo"));
    // Index 0 makes "BEMATECH" the shown model, overriding the selection that comboBox cleared.
    f.cbImpressora->setCurrentIndex(0);
}

// "Gaveta": the cash drawer.
void drawer(QWidget* page, Form1Controls& f)
{
    // The drawer box starts at y 211, just below the printer box, which ends at 13 + 192 = 205.
    f.GroupBox4 = groupBox(page, QStringLiteral("GroupBox4"), QStringLiteral("Gaveta"), {210, 211, 185, 143});
    label(f.GroupBox4, QStringLiteral("cbTipoGaveta"), QStringLiteral("Tipo"), 24, 25);
    f.cbTipoGaveta = comboBox(f.GroupBox4, QStringLiteral("cbTipoGaveta"), {24, 49, 145, 26},
                              {QStringLiteral("Sem Gaveta"), QStringLiteral("Gaveta ImpNãoFiscal")},
                              QStringLiteral("Tipo"));
    // Starts on "Sem Gaveta", item 0.
    f.cbTipoGaveta->setCurrentIndex(0);
    f.edtgavport = labelledEdit(f.GroupBox4, QStringLiteral("edtgavport"), QStringLiteral("Porta"), 24, 77,
                                {24, 101, 145, 26});
}

// "Balança Checkout": the scale at the till.
void checkoutScale(QWidget* page, Form1Controls& f)
{
    // The height of 275 leaves room for the controls down to the check box at y 246.
    f.GroupBox5 =
        groupBox(page, QStringLiteral("GroupBox5"), QStringLiteral("Balança Checkout"), {401, 118, 183, 275});
    // A short alias for the group box; every control below is placed relative to it.
    QGroupBox* scale = f.GroupBox5;
    label(scale, QStringLiteral("cbTipoBalancaCheck"), QStringLiteral("Tipo"), 16, 21);
    f.cbTipoBalancaCheck =
        comboBox(scale, QStringLiteral("cbTipoBalancaCheck"), {16, 45, 153, 26},
                 {QStringLiteral("Nenhum"),     QStringLiteral("Filizola"),   QStringLiteral("Toledo"),
                  QStringLiteral("Toledo2090"), QStringLiteral("Toledo2180"), QStringLiteral("Urano"),
                  QStringLiteral("LucasTec"),   QStringLiteral("Magna"),      QStringLiteral("Digitron"),
                  QStringLiteral("Magellan"),   QStringLiteral("UranoPOP"),   QStringLiteral("Lider"),
                  QStringLiteral("Rinnert"),    QStringLiteral("Muller"),     QStringLiteral("Saturno"),
                  QStringLiteral("AFTS"),       QStringLiteral("Generica"),   QStringLiteral("Libratek"),
                  QStringLiteral("Micheletti"), QStringLiteral("Alfa")},
                 QStringLiteral("Tipo"));
    // Not one of the items (the first is "Nenhum").
    f.cbTipoBalancaCheck->setEditText(QStringLiteral("Nenhuma"));
    // One label for the port and the speed beside it.
    label(scale, QStringLiteral("edtBalPort"), QStringLiteral("Porta / Velocidade"), 16, 73);
    // Port and speed share the label above, so each edit gets its own accessible name: "Porta"
    // here and "Velocidade" below.
    f.edtBalPort = edit(scale, QStringLiteral("edtBalPort"), {16, 97, 65, 26}, QStringLiteral("Porta"));
    f.edtBalTime = labelledEdit(scale, QStringLiteral("edtBalTime"), QStringLiteral("TimeOut"), 16, 127,
                                {16, 151, 153, 26});
    label(scale, QStringLiteral("seDigitos"), QStringLiteral("Dígitos"), 16, 183);
    f.seDigitos = spinEdit(scale, QStringLiteral("seDigitos"), {16, 204, 64, 28}, QStringLiteral("Dígitos"));
    // Created after the digits spin edit but placed on the port's row; pdvTabOrder still visits it
    // right after seDigitos.
    f.EdtBalVel = edit(scale, QStringLiteral("EdtBalVel"), {87, 97, 82, 26}, QStringLiteral("Velocidade"));
    // Only digits, or nothing at all, are accepted.
    digitsOnly(f.EdtBalVel);
    // The check box's accessible name comes from its own text through plainCaption.
    f.chkbalaca_puxa_peso = checkBox(scale, QStringLiteral("chkbalaca_puxa_peso"),
                                     QStringLiteral("Puxar Automático"), {16, 246, 153, 17});
}

// Whether the till asks for the login when it opens.
void loginAtOpening(QWidget* page, Form1Controls& f)
{
    // Yes/No, with neither item selected.
    f.rgACaixaLogin = radioGroup(page, QStringLiteral("rgACaixaLogin"), QStringLiteral("Login ao Abrir"),
                                 {3, 129, 201, 53});
}

// "Autorização por Senha": what needs a supervisor's password.
void passwordRules(QWidget* page, Form1Controls& f)
{
    // 127 pixels high, to fit four rows of check boxes.
    f.GroupBox6 = groupBox(page, QStringLiteral("GroupBox6"), QStringLiteral("Autorização por Senha"),
                           {592, 13, 201, 127});
    // The four check boxes are 23 pixels apart (24, 47, 70, 93); the two with longer captions are
    // wider.
    f.cbCanItem = checkBox(f.GroupBox6, QStringLiteral("cbCanItem"), QStringLiteral("Cancelar Item"),
                           {16, 24, 153, 17});
    f.cbCanCupom = checkBox(f.GroupBox6, QStringLiteral("cbCanCupom"), QStringLiteral("Cancelar Cupom"),
                            {16, 47, 153, 17});
    f.cbDarDescAsc = checkBox(f.GroupBox6, QStringLiteral("cbDarDescAsc"),
                              QStringLiteral("Desconto/Acrescimo"), {16, 70, 182, 17});
    f.cbSenhaFechamento = checkBox(f.GroupBox6, QStringLiteral("cbSenhaFechamento"),
                                   QStringLiteral("Fechamento de Caixa"), {16, 93, 182, 17});
}

// "Cadastros Extras": what the sale asks to record.
void extraRecords(QWidget* page, Form1Controls& f)
{
    f.GroupBox7 =
        groupBox(page, QStringLiteral("GroupBox7"), QStringLiteral("Cadastros Extras"), {401, 13, 185, 99});
    // Uses the same 23-pixel spacing as the password rules.
    f.cbCadCheque = checkBox(f.GroupBox7, QStringLiteral("cbCadCheque"), QStringLiteral("Cadastrar Cheque"),
                             {16, 24, 153, 17});
    f.cbCadCred = checkBox(f.GroupBox7, QStringLiteral("cbCadCred"), QStringLiteral("Cadastrar Crediário"),
                           {16, 47, 165, 17});
    f.cbVendedor = checkBox(f.GroupBox7, QStringLiteral("cbVendedor"), QStringLiteral("Identificar Vendedor"),
                            {16, 70, 165, 17});
}

// The product pictures: the switch and their folder.
void productImages(QWidget* page, Form1Controls& f)
{
    // The switch is in the left column, while its folder edit and button are placed much lower on
    // the page, at y 510.
    f.rgImgProduto = radioGroup(page, QStringLiteral("rgImgProduto"), QStringLiteral("Habilita Img Produto"),
                                {3, 188, 201, 53});

    // The label sits at x 214 and the edit at x 210, so their left edges are not aligned.
    f.edtImgProduto = labelledEdit(page, QStringLiteral("edtImgProduto"),
                                   QStringLiteral("Caminho Img Produtos"), 214, 490, {210, 510, 361, 26});
    f.edtImgProduto->setMaxLength(255);
    inputColor(f.edtImgProduto, white());
    blackText(f.edtImgProduto);
    // Placed right of the 361-wide edit (210 + 361 = 571, button at 577); it gets no Tab stop.
    f.SpeedButton6 = speedButton(page, QStringLiteral("SpeedButton6"), icons::magnifier(), {577, 510, 23, 26},
                                 QStringLiteral("Procurar pasta"));
}

// "Limitadores": the price limit.
void priceLimit(QWidget* page, Form1Controls& f)
{
    // Holds the check box and the limit edit side by side.
    f.GroupBox8 =
        groupBox(page, QStringLiteral("GroupBox8"), QStringLiteral("Limitadores"), {210, 360, 185, 59});
    f.CkLimitaPreço =
        checkBox(f.GroupBox8, QStringLiteral("CkLimitaPreço"), QStringLiteral("Preço R$"), {16, 24, 89, 25});
    // Shown by the price-limit rule when the check box is ticked.
    f.edtlimpreco = edit(f.GroupBox8, QStringLiteral("edtlimpreco"), {111, 23, 66, 26},
                         QStringLiteral("Limite de preço"));
    // Starts at "0"; it is listed in pdvTabOrder even while hidden.
    f.edtlimpreco->setText(QStringLiteral("0"));
    f.edtlimpreco->setVisible(false);
}

// The sale's decimal places, pre-sale and TEF switches.
void saleModes(QWidget* page, Form1Controls& f)
{
    // Each is Yes/No with nothing selected. rgTef sits above rgPreVenda on the page although it is
    // created after it.
    f.rgCasaDecimal = radioGroup(page, QStringLiteral("rgCasaDecimal"), QStringLiteral("2 Casas Decimais"),
                                 {3, 247, 201, 53});
    f.rgPreVenda =
        radioGroup(page, QStringLiteral("rgPreVenda"), QStringLiteral("PreVenda"), {3, 483, 201, 53});
    f.rgTef = radioGroup(page, QStringLiteral("rgTef"), QStringLiteral("Usa TEF"), {3, 424, 201, 53});
}

// "Num. Cópias".
void copies(QWidget* page, Form1Controls& f)
{
    f.grp2 = groupBox(page, QStringLiteral("grp2"), QStringLiteral("Num. Cópias"), {210, 425, 185, 53});
    f.edtnumcopias =
        edit(f.grp2, QStringLiteral("edtnumcopias"), {3, 20, 177, 26}, QStringLiteral("Num. Cópias"));
    // The text "0" is set before digitsOnly, so it is not checked by the validator; "0" would pass
    // it anyway.
    f.edtnumcopias->setText(QStringLiteral("0"));
    digitsOnly(f.edtnumcopias);
}

// "Alt. Hab.": the discounts and additions the till allows.
void adjustments(QWidget* page, Form1Controls& f)
{
    f.grp3 = groupBox(page, QStringLiteral("grp3"), QStringLiteral("Alt. Hab."), {401, 399, 185, 99});
    // Four items, none checked, in 18-pixel rows inside a frameless list.
    f.chklstdescacre = checkList(f.grp3, QStringLiteral("chklstdescacre"), {2, 20, 181, 77},
                                 {QStringLiteral("Desconto - %"), QStringLiteral("Desconto - R$"),
                                  QStringLiteral("Acréscimo - %"), QStringLiteral("Acréscimo - R$")},
                                 QStringLiteral("Alt. Hab."));
}

// The remaining switches of the sale, left and right columns.
void saleSwitches(QWidget* page, Form1Controls& f)
{
    // The left column is at x 3 or 5 and the right column at x 594; all are Yes/No with nothing
    // selected.
    f.rgtouch =
        radioGroup(page, QStringLiteral("rgtouch"), QStringLiteral("Habilita TOUCH"), {3, 70, 201, 53});
    f.rgSangria =
        radioGroup(page, QStringLiteral("rgSangria"), QStringLiteral("2 Vias Sangria"), {3, 306, 201, 53});
    f.rgmostra_estq_venda = radioGroup(page, QStringLiteral("rgmostra_estq_venda"),
                                       QStringLiteral("Mostrar Estoque Venda"), {5, 365, 199, 53});
    f.rg_nfce_email = radioGroup(page, QStringLiteral("rg_nfce_email"), QStringLiteral("NFCE por E-Mail"),
                                 {594, 146, 199, 53});
    f.rg_est = radioGroup(page, QStringLiteral("rg_est"), QStringLiteral("Estoque Min por E-mail"),
                          {594, 201, 199, 53});
    f.rg_desliga = radioGroup(page, QStringLiteral("rg_desliga"), QStringLiteral("Solicitar Desligamento"),
                              {594, 260, 199, 53});
    f.rg_imp_produto = radioGroup(page, QStringLiteral("rg_imp_produto"),
                                  QStringLiteral("Imprimir Itens Vendidos"), {594, 319, 199, 53});
}

// In the order the technician fills the page.
void pdvTabOrder(Form1Controls& f)
{
    // Combos, edits and check boxes appear once each, and radio groups expand to their buttons.
    // SpeedButton6 is absent, and tabOrder would drop it anyway because of its NoFocus policy.
    tabOrder({f.seNumCaixa,
              f.cbTipoImpressora,
              f.edtImpPort,
              f.cbImpressora,
              f.cbTipoGaveta,
              f.edtgavport,
              f.cbTipoBalancaCheck,
              f.edtBalPort,
              f.edtBalTime,
              f.seDigitos,
              f.EdtBalVel,
              f.chkbalaca_puxa_peso,
              f.rgACaixaLogin,
              f.cbCanItem,
              f.cbCanCupom,
              f.cbDarDescAsc,
              f.cbSenhaFechamento,
              f.cbCadCheque,
              f.cbCadCred,
              f.cbVendedor,
              f.rgImgProduto,
              f.edtImgProduto,
              f.CkLimitaPreço,
              f.edtlimpreco,
              f.rgCasaDecimal,
              f.rgPreVenda,
              f.rgTef,
              f.edtnumcopias,
              f.chklstdescacre,
              f.rgtouch,
              f.rgSangria,
              f.rgmostra_estq_venda,
              f.rg_nfce_email,
              f.rg_est,
              f.rg_desliga,
              f.rg_imp_produto});
}

} // namespace

void buildPdvPage(Form1Controls& f)
{
    QWidget* page = f.sTabSheet2;
    // The section order decides only creation order and which sibling is drawn over another. The
    // Tab order is set by pdvTabOrder, which must run after every section has filled its fields.
    cashRegister(page, f);
    printer(page, f);
    drawer(page, f);
    checkoutScale(page, f);
    loginAtOpening(page, f);
    passwordRules(page, f);
    extraRecords(page, f);
    productImages(page, f);
    priceLimit(page, f);
    saleModes(page, f);
    copies(page, f);
    adjustments(page, f);
    saleSwitches(page, f);
    pdvTabOrder(f);
}
