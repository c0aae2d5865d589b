/*
 * Holds the table of every settings column the window edits: its names in the database, how its
 * value is encoded, the control and caption that show it, its page, and the facts the checks use,
 * with catalogue() adding which columns belong to a single till. Callers reach a column by name
 * through column(), which matches load names in any letter case, and walk loadOrder() and
 * saveOrder() to fill and write the controls in fixed sequences. Everything is built on first use
 * into function-local statics and does not change afterwards.
 */
#include "store/SettingsCatalogue.h"

#include "core/Error.h"

namespace store {

namespace {

// Short local names so each row of kColumns fits one line; they are the Encoding values
// themselves.
constexpr Encoding Text = Encoding::Text;
// YesNo and ItemIndex are handled alike by loadColumn and saveColumn: an item index in a combo box
// or radio group.
constexpr Encoding YesNo = Encoding::YesNo;
// ItemIndex rows list their item captions last, in the order of the control's indices, which is
// how itemText reads them.
constexpr Encoding ItemIndex = Encoding::ItemIndex;
// InvertedCheck binds to a check box; the inversion itself is done by loadInvertedCheck and
// saveInvertedCheck.
constexpr Encoding InvertedCheck = Encoding::InvertedCheck;
// SpinNumber binds to a spin edit, as for COD_CAIXA, BALANCA_NDIGITOS and QTD_VIAS_FECHAMENTO.
constexpr Encoding SpinNumber = Encoding::SpinNumber;
// TextLookup keeps the chosen text in the column rather than an index; IMPRESSORA_MODELO and
// MODULO_TIPO list no items here, so itemText is always empty for them.
constexpr Encoding TextLookup = Encoding::TextLookup;
// NumberText is read from the field as an integer and NumberAsText as text; both are saved as
// integers.
constexpr Encoding NumberText = Encoding::NumberText;
constexpr Encoding NumberAsText = Encoding::NumberAsText;
// MemoText binds to a memo, as for SAT_AC and TEXTO_RODAPE.
constexpr Encoding MemoText = Encoding::MemoText;
// FlagString rows (DESC_ACRES, FORMAS_PGTO, EMAIL_OP) bind to a check list box and are saved as
// one string.
constexpr Encoding FlagString = Encoding::FlagString;
// Used only by LIMITE_PRECO, which needs the form's edtlimpreco edit box besides its own check
// box.
constexpr Encoding PriceLimit = Encoding::PriceLimit;

// The page each row belongs to; the rows of kColumns are grouped by page under quoted titles.
constexpr Page Nfce = Page::Nfce;
constexpr Page Sat = Page::Sat;
constexpr Page Pdv = Page::Pdv;
constexpr Page Mesas = Page::Mesas;
constexpr Page Posto = Page::Posto;
constexpr Page Configuracoes = Page::Configuracoes;

// The seventh field of a row is positional, so a row that gives a range or items must write Plain
// first, as NFCE_NUMERO does before {1, 999999999}.
constexpr bool Plain = false;
// Marks NFCE_ID_TOKEN, NFCE_TOKEN, NFCE_NUMERO_SERIE_CERTIFICADO and COD_ATIV_SAT.
constexpr bool Secret = true;

// The states' codes, as the invoice's UF takes them.
const std::vector<const char*> kStates = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                          "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                          "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// Load name, save name, encoding, control's object name and caption, page; then
// the facts the checks use: secret, range, items.
// clang-format off
const std::vector<Column> kColumns = {
    // " Parâmetros NFCe"
    {"NFCE_NUMERO", "NFCE_NUMERO", Text, "NFCeNumero", "Número ID", Nfce, Plain, {1, 999999999}},
    {"NFCE_SERIE", "NFCE_SERIE", Text, "NFCeSerie", "Série", Nfce, Plain, {0, 999}},
    {"NFCE_AMBIENTE", "NFCE_AMBIENTE", ItemIndex, "NFCeAmbiente", "Ambiente de Destino", Nfce, Plain, {}, {"Produção", "Homologação"}},
    {"NFCE_PASTA_CANCELADAS", "NFCE_PASTA_CANCELADAS", Text, "NFCeCancelados", "Pasta XMLs Canceladas", Nfce},
    {"NFCE_PASTA_CONTINGENCIAS", "NFCE_PASTA_CONTINGENCIAS", Text, "NFCeContigencias", "Pasta XMLs Contingências", Nfce},
    {"NFCE_PASTA_TRANSMITIDAS", "NFCE_PASTA_TRANSMITIDAS", Text, "NFCeTransmitidos", "Pasta XMLs Transmitidas", Nfce},
    {"NFCE_PASTA_VALIDADAS", "NFCE_PASTA_VALIDADAS", Text, "NFCeValidadas", "Pasta XMLs Validadas", Nfce},
    {"NFCE_PASTA_PDF", "NFCE_PASTA_PDF", Text, "NFCePDF", "Pasta Arquivos PDF", Nfce},
    {"PASTA_XML_COMPROVANTES", "PASTA_XML_COMPROVANTES", Text, "XMLComprovante", "Pasta XMLs Comprovante", Nfce},
    {"NFCE_ID_TOKEN", "NFCE_ID_TOKEN", Text, "edtIDtoken", "ID Token", Nfce, Secret, {1, 999999}},
    {"NFCE_TOKEN", "NFCE_TOKEN", Text, "edtToken", "Token", Nfce, Secret},
    {"NFCE_NUMERO_SERIE_CERTIFICADO", "NFCE_NUMERO_SERIE_CERTIFICADO", Text, "edtNumeroSerieCertificado", "Número de Série", Nfce, Secret},
    {"NFCE_FORMA_EMISSAO", "NFCE_FORMA_EMISSAO", ItemIndex, "rgFormaEmissao", "Forma de Emissão", Nfce, Plain, {}, {"Normal", "Contingência"}},
    {"NFCE_TIPO_DANFE", "NFCE_TIPO_DANFE", ItemIndex, "rgTipoDanfe", "Tipo de DANFCe(Movido pra Outros 2)", Nfce, Plain, {}, {"Resumido", "Completo"}},
    {"NFCE_UF", "NFCE_UF", TextLookup, "CBUF", "Selecione a UF de Destino", Nfce, Plain, {}, kStates},
    {"NFCE_GERAR_XML", "NFCE_GERAR_XML", YesNo, "rgGerarXML", "Gerar XML,Validar e Assinar", Nfce},
    {"NFCE_PATHSALVAR", "NFCE_PATHSALVAR", Text, "edtPathSalvar", "Salvar arquivos de envio e respotas", Nfce},
    {"NFCE_CFOP_PADRAO_VENDA", "NFCE_CFOP_PADRAO_VENDA", Text, "edtCFOPPadrao", "CFOP Padrão", Nfce, Plain, {5000, 5999}},
    {"NFCE_IMPRIMIR_DANFE", "NFCE_IMPRIMIR_DANFE", YesNo, "rgImprimirDANFE", "Imprimir Danfe", Nfce},
    {"NFCE_MOSTRAPREVIEW_DANFE", "NFCE_MOSTRAPREVIEW_DANFE", YesNo, "rgPreviewDanfe", "Preview Danfe", Nfce},
    {"NFCE_GERAR_PDF", "NFCE_GERAR_PDF", YesNo, "rgPDF", "Gerar PDF", Nfce},
    // "Parametros SAT"
    {"COD_ATIV_SAT", "COD_ATIV_SAT", Text, "edit_cod_ativ", "Codigo de Ativação", Sat, Secret},
    {"SAT_AC", "SAT_AC", MemoText, "mmo_sat_ac", "Assinatura AC", Sat},
    // "PDV"
    {"COD_CAIXA", "COD_CAIXA", SpinNumber, "seNumCaixa", "Número", Pdv},
    {"IMPRESSORA_TIPO", "IMPRESSORA_TIPO", ItemIndex, "cbTipoImpressora", "Tipo", Pdv, Plain, {}, {"Sem Impressora", "Não Fiscal"}},
    {"IMPRESSORA_PORTA", "IMPRESSORA_PORTA", Text, "edtImpPort", "Porta ou Nome", Pdv},
    {"IMPRESSORA_MODELO", "IMPRESSORA_MODELO", TextLookup, "cbImpressora", "Modelo", Pdv},
    {"GAVETA_TIPO", "GAVETA_TIPO", ItemIndex, "cbTipoGaveta", "Tipo", Pdv, Plain, {}, {"Sem Gaveta", "Gaveta ImpNãoFiscal"}},
    {"GAVETA_PORTA", "GAVETA_PORTA", Text, "edtgavport", "Porta", Pdv},
    {"BALANCA_MODELO", "BALANCA_MODELO", ItemIndex, "cbTipoBalancaCheck", "Tipo", Pdv, Plain, {}, {"Nenhum", "Filizola", "Toledo", "Toledo2090", "Toledo2180", "Urano", "LucasTec", "Magna", "Digitron", "Magellan", "UranoPOP", "Lider", "Rinnert", "Muller", "Saturno", "AFTS", "Generica", "Libratek", "Micheletti", "Alfa"}},
    {"BALANCA_PORTA", "BALANCA_PORTA", Text, "edtBalPort", "Porta", Pdv},
    {"BALANCA_VELOCIDADE", "BALANCA_VELOCIDADE", NumberAsText, "EdtBalVel", "Velocidade", Pdv},
    {"BALANCA_TIMEOUT", "BALANCA_TIMEOUT", NumberText, "edtBalTime", "TimeOut", Pdv},
    {"BALANCA_NDIGITOS", "BALANCA_NDIGITOS", SpinNumber, "seDigitos", "Dígitos", Pdv},
    {"BALANCA_PUXA_PESO", "BALANCA_PUXA_PESO", InvertedCheck, "chkbalaca_puxa_peso", "Puxar Automático", Pdv},
    {"CAIXA_ALOGIN", "CAIXA_ALOGIN", YesNo, "rgACaixaLogin", "Login ao Abrir", Pdv},
    {"AUTORIZA_CAN_ITEM", "AUTORIZA_CAN_ITEM", InvertedCheck, "cbCanItem", "Cancelar Item", Pdv},
    {"AUTORIZA_CAN_CUPOM", "AUTORIZA_CAN_CUPOM", InvertedCheck, "cbCanCupom", "Cancelar Cupom", Pdv},
    {"AUTORIZA_DESC_ACRES", "AUTORIZA_DESC_ACRES", InvertedCheck, "cbDarDescAsc", "Desconto/Acrescimo", Pdv},
    {"AUTORIZA_FECHAMENTO", "AUTORIZA_FECHAMENTO", InvertedCheck, "cbSenhaFechamento", "Fechamento de Caixa", Pdv},
    {"CADASTRA_CHEQUE", "CADASTRA_CHEQUE", InvertedCheck, "cbCadCheque", "Cadastrar Cheque", Pdv},
    {"CADASTRA_CRED", "CADASTRA_CRED", InvertedCheck, "cbCadCred", "Cadastrar Crediário", Pdv},
    {"IDENTIFICA_VENDEDOR", "IDENTIFICA_VENDEDOR", InvertedCheck, "cbVendedor", "Identificar Vendedor", Pdv},
    {"HAB_IMG_PRODUTO", "HAB_IMG_PRODUTO", YesNo, "rgImgProduto", "Habilita Img Produto", Pdv},
    {"CAMINHO_IMG_PRODUTO", "CAMINHO_IMG_PRODUTO", Text, "edtImgProduto", "Caminho Img Produtos", Pdv},
    {"LIMITE_PRECO", "LIMITE_PRECO", PriceLimit, "CkLimitaPreço", "Preço R$", Pdv},
    {"CONFERE_CASA_DECIMAL", "CONFERE_CASA_DECIMAL", YesNo, "rgCasaDecimal", "2 Casas Decimais", Pdv},
    {"ATIVA_PRE_VENDA", "ATIVA_PRE_VENDA", YesNo, "rgPreVenda", "PreVenda", Pdv},
    {"HAB_TEF", "HAB_TEF", YesNo, "rgTef", "Usa TEF", Pdv},
    {"DANFE_COPIAS", "DANFE_COPIAS", NumberAsText, "edtnumcopias", "Num. Cópias", Pdv},
    {"DESC_ACRES", "DESC_ACRES", FlagString, "chklstdescacre", "Alt. Hab.", Pdv},
    {"HAB_TOUCH", "HAB_TOUCH", YesNo, "rgtouch", "Habilita TOUCH", Pdv},
    {"HAB_2V_SANGRIA", "HAB_2V_SANGRIA", YesNo, "rgSangria", "2 Vias Sangria", Pdv},
    {"EXIBE_ESTQ_VENDA", "EXIBE_ESTQ_VENDA", YesNo, "rgmostra_estq_venda", "Mostrar Estoque Venda", Pdv},
    {"PERGUNTA_EMAIL", "PERGUNTA_EMAIL", YesNo, "rg_nfce_email", "NFCE por E-Mail", Pdv},
    {"ENVIA_EST", "ENVIA_EST", YesNo, "rg_est", "Estoque Min por E-mail", Pdv},
    {"SOLICITA_DES", "SOLICITA_DES", YesNo, "rg_desliga", "Solicitar Desligamento", Pdv},
    {"IMP_PRODUTOS", "IMP_PRODUTOS", YesNo, "rg_imp_produto", "Imprimir Itens Vendidos", Pdv},
    // "Comandas / Mesas"
    {"HABILITA_IMP_COZ", "HABILITA_IMP_COZ", YesNo, "rg_imp_coz", "Impressora Cozinha", Mesas},
    {"IMPRESSORA_COZINHA_PORTA", "IMPRESSORA_COZINHA_PORTA", Text, "edtImpCozinhaPort", "Caminho Impressora", Mesas},
    {"Qt_mesa", "QT_MESA", Text, "edit_qt_mesa", "Qt de Mesas", Mesas},
    // "Posto"
    {"PERGUNTA_Placa", "PERGUNTA_PLACA", YesNo, "rg_placa", "Solicitar Placa", Posto},
    {"HOST_POSTO", "HOST_POSTO", Text, "edit_host_posto", "Servidor", Posto},
    {"IMP_ENC", "IMP_ENC", YesNo, "rg_enc", "Imprimir Encerrantes", Posto},
    // "Configurações"
    {"MODULO_ATIVADO", "MODULO_ATIVADO", YesNo, "rgModuloe", "Modulo Externo", Configuracoes},
    {"MODULO_TIPO", "MODULO_TIPO", TextLookup, "rgModuloTipo", "Tipo de Módulo", Configuracoes},
    {"MOSTRA_BALAO_PRODUTO", "MOSTRA_BALAO_PRODUTO", YesNo, "rgmsgproduto", "Mensagem de produto", Configuracoes},
    {"PERGUNTA_IMPRESSAO", "PERGUNTA_IMPRESSAO", YesNo, "rgperguntaimpressao", "Pergunta Impressão", Configuracoes},
    {"SOLICITA_ID_CUPOM", "SOLICITA_ID_CUPOM", YesNo, "rgsolicitacodcupom", "Solicitar Cod Cupom", Configuracoes},
    {"TIPODANFENFCE", "TIPODANFENFCE", ItemIndex, "rgDanfeImpressora", "Tipo de Danfe", Configuracoes, Plain, {}, {"Padrão", "TM-T20", "48mm", "EH", "Resumido"}},
    {"TIPO_Z", "TIPO_Z", ItemIndex, "rgtiporz", "Tipo de Fechamento", Configuracoes, Plain, {}, {"Normal", "Simples", "S/Visualização", "C/Conferencia"}},
    {"BLOCK_ESTQ_NEG", "BLOCK_ESTQ_NEG", YesNo, "rgblockestoque", "Bloquear Estoque Negativo", Configuracoes},
    {"QTD_VIAS_FECHAMENTO", "QTD_VIAS_FECHAMENTO", SpinNumber, "seViasFechamento", "Vias de Fechamento", Configuracoes},
    {"FECHAMENTO_AGRUPARVENDEDOR", "FECHAMENTO_AGRUPARVENDEDOR", YesNo, "rgFechamento_agrupado", "Fechamento Agrupado", Configuracoes},
    {"HAB_LOGO", "HAB_LOGO", YesNo, "rgLogo", "Habilita Logomarca", Configuracoes},
    {"CAMINHO_LOGO", "CAMINHO_LOGO", Text, "edit_logo", "Caminho Logomarca", Configuracoes},
    {"PERGUNTAR_NFCE", "PERGUNTAR_NFCE", YesNo, "rg_pergunta_nfce", "Perguntar NFCE", Configuracoes},
    {"ATIVA_N_FISCAL", "ATIVA_N_FISCAL", YesNo, "rgAtiva_n_fiscal", "Não Fiscal", Configuracoes},
    {"PERGUNTA_DELIVERY", "PERGUNTA_DELIVERY", YesNo, "rg_delivery", "Delivery", Configuracoes},
    {"FORMAS_PGTO", "FORMAS_PGTO", FlagString, "chklstformas", "Formas Pgt Hab.", Configuracoes},
    {"BANCO_HOST", "BANCO_HOST", Text, "edit_server", "Servidor", Configuracoes},
    {"BANCO_CAMINHO_BASE", "BANCO_CAMINHO_BASE", Text, "edit_caminho", "Caminho da Base Servidor", Configuracoes},
    {"ID_EMITENTE", "ID_EMITENTE", Text, "edit_ID_Emitente", "ID Emitente", Configuracoes},
    {"TEXTO_RODAPE", "TEXTO_RODAPE", MemoText, "mmoTextoRodape", "Texto no Rodapé da Nota", Configuracoes},
    {"EMAIL_ENDREC", "EMAIL_ENDREC", Text, "edit_recemail", "E-mail", Configuracoes},
    {"EMAIL_OP", "EMAIL_OP", FlagString, "chklstconfigemail", "Enviar pore e-mail", Configuracoes},
    {"HABILITA_MESA", "HABILITA_MESA", YesNo, "rg_mesa", "Comandas / Mesas", Configuracoes},
    {"WEB", "WEB", YesNo, "rgweb", "WEB", Configuracoes},
    {"HAB_POSTO", "HAB_POSTO", YesNo, "rg_posto", "Posto", Configuracoes},
    {"IMP_FECHAMENTO", "IMP_FECHAMENTO", YesNo, "rg_fechamento", "Imp Fechamento", Configuracoes},
    {"NFCE_SAT", "NFCE_SAT", ItemIndex, "rg_sat", "Modo Operação", Configuracoes, Plain, {}, {"NFCE", "SAT"}},
};
// clang-format on

// The columns that belong to one till and never to a store's template: its own
// number, its NFC-e series and the next number of that series (two tills on one
// series and number issue the same access key, which SEFAZ refuses: rejection
// 539, "Duplicidade de NF-e com diferença na Chave de Acesso"), and the devices
// plugged into it (printer, drawer, scale, kitchen printer, SAT unit, whose
// activation code is the unit's own).
const char* const kPerTillColumns[] = {
    "COD_CAIXA",          "NFCE_SERIE",
    "NFCE_NUMERO",        "IMPRESSORA_TIPO",
    "IMPRESSORA_MODELO",  "IMPRESSORA_PORTA",
    "GAVETA_TIPO",        "GAVETA_PORTA",
    "BALANCA_MODELO",     "BALANCA_PORTA",
    "BALANCA_VELOCIDADE", "BALANCA_TIMEOUT",
    "BALANCA_NDIGITOS",   "IMPRESSORA_COZINHA_PORTA",
    "COD_ATIV_SAT",
};

// Sets perTill on a copy of the table by exact, case-sensitive comparison with loadName; all
// fifteen names of kPerTillColumns match a row, and a name that matched none would flag nothing
// and raise nothing.
std::vector<Column> withPerTillFlags()
{
    // kColumns itself stays unflagged; only the copy that catalogue() keeps carries the flags.
    std::vector<Column> columns = kColumns;
    // Each row is compared with each per-till name, once, on the first call to catalogue().
    for (Column& c : columns)
        for (const char* name : kPerTillColumns)
            if (qstrcmp(c.loadName, name) == 0)
                c.perTill = true;
    return columns;
}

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

// Turns a fixed array of names into a QStringList; N is deduced from the array, so adding a name
// to kLoadOrder or kSaveOrder needs no count changed.
template <std::size_t N> QStringList namesOf(const char* const (&names)[N])
{
    QStringList list;
    // Latin-1 suffices because both order lists hold only ASCII names.
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

// Maps an item index to its caption: for NFCE_AMBIENTE, 1 gives "Homologação", while 2, -1, or any
// index on a column without items gives an empty text.
QString Column::itemText(qint64 index) const
{
    // The index stays 64-bit until it is known to be in range, so it is never narrowed before the
    // check.
    if (index < 0 || index >= qint64(items.size()))
        return QString();
    // items holds UTF-8 literals, so accented captions such as "Contingência" need fromUtf8.
    return QString::fromUtf8(items[std::size_t(index)]);
}

// Built once on the first call, with C++ guaranteeing a single initialisation even across threads,
// and kept for the program's life, so the returned reference stays valid.
const std::vector<Column>& catalogue()
{
    static const std::vector<Column> columns = withPerTillFlags();
    return columns;
}

// Holds load names as written, such as "Qt_mesa" and "PERGUNTA_Placa".
const QStringList& loadOrder()
{
    // A name here that the catalogue lacks is raised by column() when a caller looks it up.
    static const QStringList order = namesOf(kLoadOrder);
    return order;
}

// Holds save names, such as "QT_MESA" and "PERGUNTA_PLACA", where loadOrder has the load names.
const QStringList& saveOrder()
{
    static const QStringList order = namesOf(kSaveOrder);
    return order;
}

// Looks a column up by load name in any letter case, the first match winning; saveName is never
// compared, so a save-order name like "QT_MESA" finds the "Qt_mesa" row only because the two
// differ in case alone.
const Column& column(const QString& name)
{
    // A linear scan of the catalogue, which also builds it on first use.
    for (const Column& c : catalogue())
        if (name.compare(QLatin1String(c.loadName), Qt::CaseInsensitive) == 0)
            return c;
    // An unknown name is raised, in Portuguese, rather than answered with a default column.
    throw pdv::Error(QStringLiteral("Coluna desconhecida nas configurações: %1").arg(name));
}

} // namespace store
