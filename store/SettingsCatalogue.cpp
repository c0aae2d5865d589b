#include "store/SettingsCatalogue.h"

#include "platform/app/Error.h"

namespace store {

namespace {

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

// Load name, save name, encoding, control's object name; grouped by the page of the control.
const std::vector<Column> kColumns = {
    // " Parâmetros NFCe"
    {"NFCE_NUMERO", "NFCE_NUMERO", Text, "NFCeNumero"},
    {"NFCE_SERIE", "NFCE_SERIE", Text, "NFCeSerie"},
    {"NFCE_AMBIENTE", "NFCE_AMBIENTE", ItemIndex, "NFCeAmbiente"},
    {"NFCE_PASTA_CANCELADAS", "NFCE_PASTA_CANCELADAS", Text, "NFCeCancelados"},
    {"NFCE_PASTA_CONTINGENCIAS", "NFCE_PASTA_CONTINGENCIAS", Text, "NFCeContigencias"},
    {"NFCE_PASTA_TRANSMITIDAS", "NFCE_PASTA_TRANSMITIDAS", Text, "NFCeTransmitidos"},
    {"NFCE_PASTA_VALIDADAS", "NFCE_PASTA_VALIDADAS", Text, "NFCeValidadas"},
    {"NFCE_PASTA_PDF", "NFCE_PASTA_PDF", Text, "NFCePDF"},
    {"PASTA_XML_COMPROVANTES", "PASTA_XML_COMPROVANTES", Text, "XMLComprovante"},
    {"NFCE_ID_TOKEN", "NFCE_ID_TOKEN", Text, "edtIDtoken"},
    {"NFCE_TOKEN", "NFCE_TOKEN", Text, "edtToken"},
    {"NFCE_NUMERO_SERIE_CERTIFICADO", "NFCE_NUMERO_SERIE_CERTIFICADO", Text, "edtNumeroSerieCertificado"},
    {"NFCE_FORMA_EMISSAO", "NFCE_FORMA_EMISSAO", ItemIndex, "rgFormaEmissao"},
    {"NFCE_TIPO_DANFE", "NFCE_TIPO_DANFE", ItemIndex, "rgTipoDanfe"},
    {"NFCE_UF", "NFCE_UF", TextLookup, "CBUF"},
    {"NFCE_GERAR_XML", "NFCE_GERAR_XML", YesNo, "rgGerarXML"},
    {"NFCE_PATHSALVAR", "NFCE_PATHSALVAR", Text, "edtPathSalvar"},
    {"NFCE_CFOP_PADRAO_VENDA", "NFCE_CFOP_PADRAO_VENDA", Text, "edtCFOPPadrao"},
    {"NFCE_IMPRIMIR_DANFE", "NFCE_IMPRIMIR_DANFE", YesNo, "rgImprimirDANFE"},
    {"NFCE_MOSTRAPREVIEW_DANFE", "NFCE_MOSTRAPREVIEW_DANFE", YesNo, "rgPreviewDanfe"},
    {"NFCE_GERAR_PDF", "NFCE_GERAR_PDF", YesNo, "rgPDF"},
    // "Parametros SAT"
    {"COD_ATIV_SAT", "COD_ATIV_SAT", Text, "edit_cod_ativ"},
    {"SAT_AC", "SAT_AC", MemoText, "mmo_sat_ac"},
    // "PDV"
    {"COD_CAIXA", "COD_CAIXA", SpinNumber, "seNumCaixa"},
    {"IMPRESSORA_TIPO", "IMPRESSORA_TIPO", ItemIndex, "cbTipoImpressora"},
    {"IMPRESSORA_PORTA", "IMPRESSORA_PORTA", Text, "edtImpPort"},
    {"IMPRESSORA_MODELO", "IMPRESSORA_MODELO", TextLookup, "cbImpressora"},
    {"GAVETA_TIPO", "GAVETA_TIPO", ItemIndex, "cbTipoGaveta"},
    {"GAVETA_PORTA", "GAVETA_PORTA", Text, "edtgavport"},
    {"BALANCA_MODELO", "BALANCA_MODELO", ItemIndex, "cbTipoBalancaCheck"},
    {"BALANCA_PORTA", "BALANCA_PORTA", Text, "edtBalPort"},
    {"BALANCA_VELOCIDADE", "BALANCA_VELOCIDADE", NumberAsText, "EdtBalVel"},
    {"BALANCA_TIMEOUT", "BALANCA_TIMEOUT", NumberText, "edtBalTime"},
    {"BALANCA_NDIGITOS", "BALANCA_NDIGITOS", SpinNumber, "seDigitos"},
    {"BALANCA_PUXA_PESO", "BALANCA_PUXA_PESO", InvertedCheck, "chkbalaca_puxa_peso"},
    {"CAIXA_ALOGIN", "CAIXA_ALOGIN", YesNo, "rgACaixaLogin"},
    {"AUTORIZA_CAN_ITEM", "AUTORIZA_CAN_ITEM", InvertedCheck, "cbCanItem"},
    {"AUTORIZA_CAN_CUPOM", "AUTORIZA_CAN_CUPOM", InvertedCheck, "cbCanCupom"},
    {"AUTORIZA_DESC_ACRES", "AUTORIZA_DESC_ACRES", InvertedCheck, "cbDarDescAsc"},
    {"AUTORIZA_FECHAMENTO", "AUTORIZA_FECHAMENTO", InvertedCheck, "cbSenhaFechamento"},
    {"CADASTRA_CHEQUE", "CADASTRA_CHEQUE", InvertedCheck, "cbCadCheque"},
    {"CADASTRA_CRED", "CADASTRA_CRED", InvertedCheck, "cbCadCred"},
    {"IDENTIFICA_VENDEDOR", "IDENTIFICA_VENDEDOR", InvertedCheck, "cbVendedor"},
    {"HAB_IMG_PRODUTO", "HAB_IMG_PRODUTO", YesNo, "rgImgProduto"},
    {"CAMINHO_IMG_PRODUTO", "CAMINHO_IMG_PRODUTO", Text, "edtImgProduto"},
    {"LIMITE_PRECO", "LIMITE_PRECO", PriceLimit, "CkLimitaPreço"},
    {"CONFERE_CASA_DECIMAL", "CONFERE_CASA_DECIMAL", YesNo, "rgCasaDecimal"},
    {"ATIVA_PRE_VENDA", "ATIVA_PRE_VENDA", YesNo, "rgPreVenda"},
    {"HAB_TEF", "HAB_TEF", YesNo, "rgTef"},
    {"DANFE_COPIAS", "DANFE_COPIAS", NumberAsText, "edtnumcopias"},
    {"DESC_ACRES", "DESC_ACRES", FlagString, "chklstdescacre"},
    {"HAB_TOUCH", "HAB_TOUCH", YesNo, "rgtouch"},
    {"HAB_2V_SANGRIA", "HAB_2V_SANGRIA", YesNo, "rgSangria"},
    {"EXIBE_ESTQ_VENDA", "EXIBE_ESTQ_VENDA", YesNo, "rgmostra_estq_venda"},
    {"PERGUNTA_EMAIL", "PERGUNTA_EMAIL", YesNo, "rg_nfce_email"},
    {"ENVIA_EST", "ENVIA_EST", YesNo, "rg_est"},
    {"SOLICITA_DES", "SOLICITA_DES", YesNo, "rg_desliga"},
    {"IMP_PRODUTOS", "IMP_PRODUTOS", YesNo, "rg_imp_produto"},
    // "Comandas / Mesas"
    {"HABILITA_IMP_COZ", "HABILITA_IMP_COZ", YesNo, "rg_imp_coz"},
    {"IMPRESSORA_COZINHA_PORTA", "IMPRESSORA_COZINHA_PORTA", Text, "edtImpCozinhaPort"},
    {"Qt_mesa", "QT_MESA", Text, "edit_qt_mesa"},
    // "Posto"
    {"PERGUNTA_Placa", "PERGUNTA_PLACA", YesNo, "rg_placa"},
    {"HOST_POSTO", "HOST_POSTO", Text, "edit_host_posto"},
    {"IMP_ENC", "IMP_ENC", YesNo, "rg_enc"},
    // "Configurações"
    {"MODULO_ATIVADO", "MODULO_ATIVADO", YesNo, "rgModuloe"},
    {"MODULO_TIPO", "MODULO_TIPO", TextLookup, "rgModuloTipo"},
    {"MOSTRA_BALAO_PRODUTO", "MOSTRA_BALAO_PRODUTO", YesNo, "rgmsgproduto"},
    {"PERGUNTA_IMPRESSAO", "PERGUNTA_IMPRESSAO", YesNo, "rgperguntaimpressao"},
    {"SOLICITA_ID_CUPOM", "SOLICITA_ID_CUPOM", YesNo, "rgsolicitacodcupom"},
    {"TIPODANFENFCE", "TIPODANFENFCE", ItemIndex, "rgDanfeImpressora"},
    {"TIPO_Z", "TIPO_Z", ItemIndex, "rgtiporz"},
    {"BLOCK_ESTQ_NEG", "BLOCK_ESTQ_NEG", YesNo, "rgblockestoque"},
    {"QTD_VIAS_FECHAMENTO", "QTD_VIAS_FECHAMENTO", SpinNumber, "seViasFechamento"},
    {"FECHAMENTO_AGRUPARVENDEDOR", "FECHAMENTO_AGRUPARVENDEDOR", YesNo, "rgFechamento_agrupado"},
    {"HAB_LOGO", "HAB_LOGO", YesNo, "rgLogo"},
    {"CAMINHO_LOGO", "CAMINHO_LOGO", Text, "edit_logo"},
    {"PERGUNTAR_NFCE", "PERGUNTAR_NFCE", YesNo, "rg_pergunta_nfce"},
    {"ATIVA_N_FISCAL", "ATIVA_N_FISCAL", YesNo, "rgAtiva_n_fiscal"},
    {"PERGUNTA_DELIVERY", "PERGUNTA_DELIVERY", YesNo, "rg_delivery"},
    {"FORMAS_PGTO", "FORMAS_PGTO", FlagString, "chklstformas"},
    {"BANCO_HOST", "BANCO_HOST", Text, "edit_server"},
    {"BANCO_CAMINHO_BASE", "BANCO_CAMINHO_BASE", Text, "edit_caminho"},
    {"ID_EMITENTE", "ID_EMITENTE", Text, "edit_ID_Emitente"},
    {"TEXTO_RODAPE", "TEXTO_RODAPE", MemoText, "mmoTextoRodape"},
    {"EMAIL_ENDREC", "EMAIL_ENDREC", Text, "edit_recemail"},
    {"EMAIL_OP", "EMAIL_OP", FlagString, "chklstconfigemail"},
    {"HABILITA_MESA", "HABILITA_MESA", YesNo, "rg_mesa"},
    {"WEB", "WEB", YesNo, "rgweb"},
    {"HAB_POSTO", "HAB_POSTO", YesNo, "rg_posto"},
    {"IMP_FECHAMENTO", "IMP_FECHAMENTO", YesNo, "rg_fechamento"},
    {"NFCE_SAT", "NFCE_SAT", ItemIndex, "rg_sat"},
};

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

} // namespace store
