#include "store/SettingsCatalogue.h"

#include "app/UPrincipal.h"
#include "platform/app/Error.h"

namespace store {

namespace {

#define BIND(member) ControlField(&TForm1::member), #member

constexpr Encoding Text = Encoding::Text;
constexpr Encoding YesNo = Encoding::YesNo;
constexpr Encoding ItemIndex = Encoding::ItemIndex;
constexpr Encoding InvertedCheck = Encoding::InvertedCheck;
constexpr Encoding SpinNumber = Encoding::SpinNumber;
constexpr Encoding TextLookup = Encoding::TextLookup;
constexpr Encoding NumberText = Encoding::NumberText;
constexpr Encoding NumberAsText = Encoding::NumberAsText;
constexpr Encoding MemoText = Encoding::MemoText;
constexpr Encoding FlagString = Encoding::FlagString;
constexpr Encoding PriceLimit = Encoding::PriceLimit;

// Load name, save name, encoding, control; grouped by the page of the control.
const std::vector<Column> kColumns = {
    // " Parâmetros NFCe"
    {"NFCE_NUMERO", "NFCE_NUMERO", Text, BIND(NFCeNumero)},
    {"NFCE_SERIE", "NFCE_SERIE", Text, BIND(NFCeSerie)},
    {"NFCE_AMBIENTE", "NFCE_AMBIENTE", ItemIndex, BIND(NFCeAmbiente)},
    {"NFCE_PASTA_CANCELADAS", "NFCE_PASTA_CANCELADAS", Text, BIND(NFCeCancelados)},
    {"NFCE_PASTA_CONTINGENCIAS", "NFCE_PASTA_CONTINGENCIAS", Text, BIND(NFCeContigencias)},
    {"NFCE_PASTA_TRANSMITIDAS", "NFCE_PASTA_TRANSMITIDAS", Text, BIND(NFCeTransmitidos)},
    {"NFCE_PASTA_VALIDADAS", "NFCE_PASTA_VALIDADAS", Text, BIND(NFCeValidadas)},
    {"NFCE_PASTA_PDF", "NFCE_PASTA_PDF", Text, BIND(NFCePDF)},
    {"PASTA_XML_COMPROVANTES", "PASTA_XML_COMPROVANTES", Text, BIND(XMLComprovante)},
    {"NFCE_ID_TOKEN", "NFCE_ID_TOKEN", Text, BIND(edtIDtoken)},
    {"NFCE_TOKEN", "NFCE_TOKEN", Text, BIND(edtToken)},
    {"NFCE_NUMERO_SERIE_CERTIFICADO", "NFCE_NUMERO_SERIE_CERTIFICADO", Text, BIND(edtNumeroSerieCertificado)},
    {"NFCE_FORMA_EMISSAO", "NFCE_FORMA_EMISSAO", ItemIndex, BIND(rgFormaEmissao)},
    {"NFCE_TIPO_DANFE", "NFCE_TIPO_DANFE", ItemIndex, BIND(rgTipoDanfe)},
    {"NFCE_UF", "NFCE_UF", TextLookup, BIND(CBUF)},
    {"NFCE_GERAR_XML", "NFCE_GERAR_XML", YesNo, BIND(rgGerarXML)},
    {"NFCE_PATHSALVAR", "NFCE_PATHSALVAR", Text, BIND(edtPathSalvar)},
    {"NFCE_CFOP_PADRAO_VENDA", "NFCE_CFOP_PADRAO_VENDA", Text, BIND(edtCFOPPadrao)},
    {"NFCE_IMPRIMIR_DANFE", "NFCE_IMPRIMIR_DANFE", YesNo, BIND(rgImprimirDANFE)},
    {"NFCE_MOSTRAPREVIEW_DANFE", "NFCE_MOSTRAPREVIEW_DANFE", YesNo, BIND(rgPreviewDanfe)},
    {"NFCE_GERAR_PDF", "NFCE_GERAR_PDF", YesNo, BIND(rgPDF)},
    // "Parametros SAT"
    {"COD_ATIV_SAT", "COD_ATIV_SAT", Text, BIND(edit_cod_ativ)},
    {"SAT_AC", "SAT_AC", MemoText, BIND(mmo_sat_ac)},
    // "PDV"
    {"COD_CAIXA", "COD_CAIXA", SpinNumber, BIND(seNumCaixa)},
    {"IMPRESSORA_TIPO", "IMPRESSORA_TIPO", ItemIndex, BIND(cbTipoImpressora)},
    {"IMPRESSORA_PORTA", "IMPRESSORA_PORTA", Text, BIND(edtImpPort)},
    {"IMPRESSORA_MODELO", "IMPRESSORA_MODELO", TextLookup, BIND(cbImpressora)},
    {"GAVETA_TIPO", "GAVETA_TIPO", ItemIndex, BIND(cbTipoGaveta)},
    {"GAVETA_PORTA", "GAVETA_PORTA", Text, BIND(edtgavport)},
    {"BALANCA_MODELO", "BALANCA_MODELO", ItemIndex, BIND(cbTipoBalancaCheck)},
    {"BALANCA_PORTA", "BALANCA_PORTA", Text, BIND(edtBalPort)},
    {"BALANCA_VELOCIDADE", "BALANCA_VELOCIDADE", NumberAsText, BIND(EdtBalVel)},
    {"BALANCA_TIMEOUT", "BALANCA_TIMEOUT", NumberText, BIND(edtBalTime)},
    {"BALANCA_NDIGITOS", "BALANCA_NDIGITOS", SpinNumber, BIND(seDigitos)},
    {"BALANCA_PUXA_PESO", "BALANCA_PUXA_PESO", InvertedCheck, BIND(chkbalaca_puxa_peso)},
    {"CAIXA_ALOGIN", "CAIXA_ALOGIN", YesNo, BIND(rgACaixaLogin)},
    {"AUTORIZA_CAN_ITEM", "AUTORIZA_CAN_ITEM", InvertedCheck, BIND(cbCanItem)},
    {"AUTORIZA_CAN_CUPOM", "AUTORIZA_CAN_CUPOM", InvertedCheck, BIND(cbCanCupom)},
    {"AUTORIZA_DESC_ACRES", "AUTORIZA_DESC_ACRES", InvertedCheck, BIND(cbDarDescAsc)},
    {"AUTORIZA_FECHAMENTO", "AUTORIZA_FECHAMENTO", InvertedCheck, BIND(cbSenhaFechamento)},
    {"CADASTRA_CHEQUE", "CADASTRA_CHEQUE", InvertedCheck, BIND(cbCadCheque)},
    {"CADASTRA_CRED", "CADASTRA_CRED", InvertedCheck, BIND(cbCadCred)},
    {"IDENTIFICA_VENDEDOR", "IDENTIFICA_VENDEDOR", InvertedCheck, BIND(cbVendedor)},
    {"HAB_IMG_PRODUTO", "HAB_IMG_PRODUTO", YesNo, BIND(rgImgProduto)},
    {"CAMINHO_IMG_PRODUTO", "CAMINHO_IMG_PRODUTO", Text, BIND(edtImgProduto)},
    {"LIMITE_PRECO", "LIMITE_PRECO", PriceLimit, BIND(CkLimitaPreço)},
    {"CONFERE_CASA_DECIMAL", "CONFERE_CASA_DECIMAL", YesNo, BIND(rgCasaDecimal)},
    {"ATIVA_PRE_VENDA", "ATIVA_PRE_VENDA", YesNo, BIND(rgPreVenda)},
    {"HAB_TEF", "HAB_TEF", YesNo, BIND(rgTef)},
    {"DANFE_COPIAS", "DANFE_COPIAS", NumberAsText, BIND(edtnumcopias)},
    {"DESC_ACRES", "DESC_ACRES", FlagString, BIND(chklstdescacre)},
    {"HAB_TOUCH", "HAB_TOUCH", YesNo, BIND(rgtouch)},
    {"HAB_2V_SANGRIA", "HAB_2V_SANGRIA", YesNo, BIND(rgSangria)},
    {"EXIBE_ESTQ_VENDA", "EXIBE_ESTQ_VENDA", YesNo, BIND(rgmostra_estq_venda)},
    {"PERGUNTA_EMAIL", "PERGUNTA_EMAIL", YesNo, BIND(rg_nfce_email)},
    {"ENVIA_EST", "ENVIA_EST", YesNo, BIND(rg_est)},
    {"SOLICITA_DES", "SOLICITA_DES", YesNo, BIND(rg_desliga)},
    {"IMP_PRODUTOS", "IMP_PRODUTOS", YesNo, BIND(rg_imp_produto)},
    // "Comandas / Mesas"
    {"HABILITA_IMP_COZ", "HABILITA_IMP_COZ", YesNo, BIND(rg_imp_coz)},
    {"IMPRESSORA_COZINHA_PORTA", "IMPRESSORA_COZINHA_PORTA", Text, BIND(edtImpCozinhaPort)},
    {"Qt_mesa", "QT_MESA", Text, BIND(edit_qt_mesa)},
    // "Posto"
    {"PERGUNTA_Placa", "PERGUNTA_PLACA", YesNo, BIND(rg_placa)},
    {"HOST_POSTO", "HOST_POSTO", Text, BIND(edit_host_posto)},
    {"IMP_ENC", "IMP_ENC", YesNo, BIND(rg_enc)},
    // "Configurações"
    {"MODULO_ATIVADO", "MODULO_ATIVADO", YesNo, BIND(rgModuloe)},
    {"MODULO_TIPO", "MODULO_TIPO", TextLookup, BIND(rgModuloTipo)},
    {"MOSTRA_BALAO_PRODUTO", "MOSTRA_BALAO_PRODUTO", YesNo, BIND(rgmsgproduto)},
    {"PERGUNTA_IMPRESSAO", "PERGUNTA_IMPRESSAO", YesNo, BIND(rgperguntaimpressao)},
    {"SOLICITA_ID_CUPOM", "SOLICITA_ID_CUPOM", YesNo, BIND(rgsolicitacodcupom)},
    {"TIPODANFENFCE", "TIPODANFENFCE", ItemIndex, BIND(rgDanfeImpressora)},
    {"TIPO_Z", "TIPO_Z", ItemIndex, BIND(rgtiporz)},
    {"BLOCK_ESTQ_NEG", "BLOCK_ESTQ_NEG", YesNo, BIND(rgblockestoque)},
    {"QTD_VIAS_FECHAMENTO", "QTD_VIAS_FECHAMENTO", SpinNumber, BIND(seViasFechamento)},
    {"FECHAMENTO_AGRUPARVENDEDOR", "FECHAMENTO_AGRUPARVENDEDOR", YesNo, BIND(rgFechamento_agrupado)},
    {"HAB_LOGO", "HAB_LOGO", YesNo, BIND(rgLogo)},
    {"CAMINHO_LOGO", "CAMINHO_LOGO", Text, BIND(edit_logo)},
    {"PERGUNTAR_NFCE", "PERGUNTAR_NFCE", YesNo, BIND(rg_pergunta_nfce)},
    {"ATIVA_N_FISCAL", "ATIVA_N_FISCAL", YesNo, BIND(rgAtiva_n_fiscal)},
    {"PERGUNTA_DELIVERY", "PERGUNTA_DELIVERY", YesNo, BIND(rg_delivery)},
    {"FORMAS_PGTO", "FORMAS_PGTO", FlagString, BIND(chklstformas)},
    {"BANCO_HOST", "BANCO_HOST", Text, BIND(edit_server)},
    {"BANCO_CAMINHO_BASE", "BANCO_CAMINHO_BASE", Text, BIND(edit_caminho)},
    {"ID_EMITENTE", "ID_EMITENTE", Text, BIND(edit_ID_Emitente)},
    {"TEXTO_RODAPE", "TEXTO_RODAPE", MemoText, BIND(mmoTextoRodape)},
    {"EMAIL_ENDREC", "EMAIL_ENDREC", Text, BIND(edit_recemail)},
    {"EMAIL_OP", "EMAIL_OP", FlagString, BIND(chklstconfigemail)},
    {"HABILITA_MESA", "HABILITA_MESA", YesNo, BIND(rg_mesa)},
    {"WEB", "WEB", YesNo, BIND(rgweb)},
    {"HAB_POSTO", "HAB_POSTO", YesNo, BIND(rg_posto)},
    {"IMP_FECHAMENTO", "IMP_FECHAMENTO", YesNo, BIND(rg_fechamento)},
    {"NFCE_SAT", "NFCE_SAT", ItemIndex, BIND(rg_sat)},
};

#undef BIND

// Loading fills the controls in this order. The page switches come late, so their
// rules run once the pages' own controls are filled; the flag strings follow the
// other columns, and the price limit comes last.
const char* const kLoadOrder[] = {"NFCE_NUMERO",
                                  "NFCE_SERIE",
                                  "NFCE_AMBIENTE",
                                  "NFCE_PASTA_CANCELADAS",
                                  "NFCE_PASTA_VALIDADAS",
                                  "NFCE_PASTA_TRANSMITIDAS",
                                  "PASTA_XML_COMPROVANTES",
                                  "NFCE_PASTA_CONTINGENCIAS",
                                  "NFCE_PASTA_PDF",
                                  "NFCE_ID_TOKEN",
                                  "NFCE_TOKEN",
                                  "NFCE_NUMERO_SERIE_CERTIFICADO",
                                  "NFCE_FORMA_EMISSAO",
                                  "NFCE_TIPO_DANFE",
                                  "NFCE_UF",
                                  "NFCE_GERAR_XML",
                                  "NFCE_PATHSALVAR",
                                  "NFCE_CFOP_PADRAO_VENDA",
                                  "NFCE_IMPRIMIR_DANFE",
                                  "BANCO_HOST",
                                  "BANCO_CAMINHO_BASE",
                                  "COD_CAIXA",
                                  "ID_EMITENTE",
                                  "HABILITA_MESA",
                                  "HABILITA_IMP_COZ",
                                  "IMPRESSORA_TIPO",
                                  "GAVETA_TIPO",
                                  "GAVETA_PORTA",
                                  "BALANCA_MODELO",
                                  "BALANCA_PORTA",
                                  "BALANCA_TIMEOUT",
                                  "IMPRESSORA_PORTA",
                                  "IMPRESSORA_COZINHA_PORTA",
                                  "CAIXA_ALOGIN",
                                  "ATIVA_N_FISCAL",
                                  "BALANCA_NDIGITOS",
                                  "AUTORIZA_CAN_ITEM",
                                  "AUTORIZA_CAN_CUPOM",
                                  "AUTORIZA_DESC_ACRES",
                                  "AUTORIZA_FECHAMENTO",
                                  "HAB_IMG_PRODUTO",
                                  "CAMINHO_IMG_PRODUTO",
                                  "HAB_LOGO",
                                  "CAMINHO_LOGO",
                                  "CADASTRA_CHEQUE",
                                  "CADASTRA_CRED",
                                  "IDENTIFICA_VENDEDOR",
                                  "BALANCA_PUXA_PESO",
                                  "IMPRESSORA_MODELO",
                                  "NFCE_MOSTRAPREVIEW_DANFE",
                                  "IMP_PRODUTOS",
                                  "TIPO_Z",
                                  "CONFERE_CASA_DECIMAL",
                                  "ATIVA_PRE_VENDA",
                                  "BALANCA_VELOCIDADE",
                                  "HAB_TEF",
                                  "HAB_2V_SANGRIA",
                                  "DANFE_COPIAS",
                                  "HAB_TOUCH",
                                  "MODULO_ATIVADO",
                                  "MODULO_TIPO",
                                  "MOSTRA_BALAO_PRODUTO",
                                  "PERGUNTA_IMPRESSAO",
                                  "SOLICITA_ID_CUPOM",
                                  "TEXTO_RODAPE",
                                  "TIPODANFENFCE",
                                  "BLOCK_ESTQ_NEG",
                                  "QTD_VIAS_FECHAMENTO",
                                  "FECHAMENTO_AGRUPARVENDEDOR",
                                  "PERGUNTAR_NFCE",
                                  "PERGUNTA_DELIVERY",
                                  "WEB",
                                  "PERGUNTA_Placa",
                                  "PERGUNTA_EMAIL",
                                  "EXIBE_ESTQ_VENDA",
                                  "HAB_POSTO",
                                  "HOST_POSTO",
                                  "Qt_mesa",
                                  "ENVIA_EST",
                                  "SOLICITA_DES",
                                  "IMP_ENC",
                                  "NFCE_GERAR_PDF",
                                  "IMP_FECHAMENTO",
                                  "NFCE_SAT",
                                  "COD_ATIV_SAT",
                                  "SAT_AC",
                                  "DESC_ACRES",
                                  "FORMAS_PGTO",
                                  "EMAIL_OP",
                                  "EMAIL_ENDREC",
                                  "LIMITE_PRECO"};

// Saving writes the columns in this order; its failures are met in this order too.
const char* const kSaveOrder[] = {"NFCE_SERIE",
                                  "NFCE_NUMERO",
                                  "NFCE_AMBIENTE",
                                  "NFCE_PASTA_TRANSMITIDAS",
                                  "PASTA_XML_COMPROVANTES",
                                  "NFCE_PASTA_VALIDADAS",
                                  "NFCE_PASTA_CANCELADAS",
                                  "NFCE_PASTA_CONTINGENCIAS",
                                  "NFCE_PASTA_PDF",
                                  "NFCE_ID_TOKEN",
                                  "NFCE_TOKEN",
                                  "NFCE_GERAR_XML",
                                  "NFCE_NUMERO_SERIE_CERTIFICADO",
                                  "NFCE_FORMA_EMISSAO",
                                  "NFCE_TIPO_DANFE",
                                  "NFCE_UF",
                                  "NFCE_PATHSALVAR",
                                  "NFCE_CFOP_PADRAO_VENDA",
                                  "NFCE_IMPRIMIR_DANFE",
                                  "NFCE_MOSTRAPREVIEW_DANFE",
                                  "NFCE_GERAR_PDF",
                                  "BANCO_HOST",
                                  "BANCO_CAMINHO_BASE",
                                  "IMPRESSORA_TIPO",
                                  "IMPRESSORA_COZINHA_PORTA",
                                  "GAVETA_TIPO",
                                  "GAVETA_PORTA",
                                  "BALANCA_MODELO",
                                  "BALANCA_PORTA",
                                  "BALANCA_TIMEOUT",
                                  "BALANCA_NDIGITOS",
                                  "IMPRESSORA_PORTA",
                                  "CAIXA_ALOGIN",
                                  "ATIVA_N_FISCAL",
                                  "COD_CAIXA",
                                  "ID_EMITENTE",
                                  "HAB_IMG_PRODUTO",
                                  "HAB_LOGO",
                                  "CAMINHO_IMG_PRODUTO",
                                  "CAMINHO_LOGO",
                                  "IMPRESSORA_MODELO",
                                  "LIMITE_PRECO",
                                  "TIPO_Z",
                                  "IMP_PRODUTOS",
                                  "CONFERE_CASA_DECIMAL",
                                  "ATIVA_PRE_VENDA",
                                  "SOLICITA_ID_CUPOM",
                                  "BALANCA_VELOCIDADE",
                                  "TEXTO_RODAPE",
                                  "TIPODANFENFCE",
                                  "BLOCK_ESTQ_NEG",
                                  "QTD_VIAS_FECHAMENTO",
                                  "FECHAMENTO_AGRUPARVENDEDOR",
                                  "PERGUNTAR_NFCE",
                                  "PERGUNTA_DELIVERY",
                                  "WEB",
                                  "PERGUNTA_PLACA",
                                  "PERGUNTA_EMAIL",
                                  "EXIBE_ESTQ_VENDA",
                                  "HABILITA_MESA",
                                  "HABILITA_IMP_COZ",
                                  "HAB_POSTO",
                                  "HOST_POSTO",
                                  "QT_MESA",
                                  "ENVIA_EST",
                                  "SOLICITA_DES",
                                  "IMP_ENC",
                                  "IMP_FECHAMENTO",
                                  "NFCE_SAT",
                                  "COD_ATIV_SAT",
                                  "SAT_AC",
                                  "AUTORIZA_CAN_ITEM",
                                  "AUTORIZA_CAN_CUPOM",
                                  "AUTORIZA_DESC_ACRES",
                                  "AUTORIZA_FECHAMENTO",
                                  "CADASTRA_CHEQUE",
                                  "CADASTRA_CRED",
                                  "IDENTIFICA_VENDEDOR",
                                  "BALANCA_PUXA_PESO",
                                  "DESC_ACRES",
                                  "FORMAS_PGTO",
                                  "EMAIL_OP",
                                  "EMAIL_ENDREC",
                                  "HAB_TEF",
                                  "HAB_2V_SANGRIA",
                                  "HAB_TOUCH",
                                  "MODULO_ATIVADO",
                                  "MODULO_TIPO",
                                  "MOSTRA_BALAO_PRODUTO",
                                  "PERGUNTA_IMPRESSAO",
                                  "DANFE_COPIAS"};

template <std::size_t N> QStringList namesOf(const char* const (&names)[N])
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

const std::vector<Column>& catalogue()
{
    return kColumns;
}

const QStringList& loadOrder()
{
    static const QStringList order = namesOf(kLoadOrder);
    return order;
}

const QStringList& saveOrder()
{
    static const QStringList order = namesOf(kSaveOrder);
    return order;
}

const Column& column(const QString& name)
{
    for (const Column& c : kColumns)
        if (name.compare(QLatin1String(c.loadName), Qt::CaseInsensitive) == 0)
            return c;
    throw pdv::Error(QStringLiteral("Coluna desconhecida nas configurações: %1").arg(name));
}

QWidget* controlOf(TForm1& form, const Column& column)
{
    return std::visit([&form](auto field) -> QWidget* { return form.*field; }, column.control);
}

} // namespace store
