#pragma once

#include "controls/UNovosComponentes.h"
#include "platform/cert/CertificateSelector.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/dialogs/TOpenDialog.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TCheckListBox.h"
#include "platform/widgets/TPageControl.h"
#include "platform/widgets/TRadioGroup.h"
#include "platform/widgets/TSpinEdit.h"
#include "store/ConnectionProfiles.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <memory>

// What the window reaches outside itself. The program uses the defaults; tests
// hand other database clients and other connection profiles.
struct TForm1Setup
{
    db::DriverFactory drivers = db::defaultDriverFactory();
    store::ConnectionProfiles profiles = store::defaultProfiles();
};

// The settings window: one field per control or component, one method per
// handler. The controls are the only copy of the settings while it is open.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(TForm1Setup setup = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Centres the window on the screen and shows it.
    void showCentred();

    // The show sequence: connect, then load the settings.
    void FormShow();
    // How many runs of the show sequence got past connecting and loading.
    int completedLoads() const { return m_completedLoads; }
    // Opens the terminal database for the selected connection mode.
    void IniciaServidor();
    // The folder picker shared by the seven folder buttons.
    void PathClick(TEdit* Sender);

    // Handlers.
    void BtnOk1Click();
    void BtnCanelar1Click();
    void rg_modo_conexaoClick();
    void rg_satClick();
    void rg_mesaClick();
    void rg_postoClick();
    void CkLimitaPreçoClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void btn1Click();
    void sSpeedButton1Click();
    void btnTestarConClick();
    void edit_ID_EmitenteExit();

    // Page control and its pages, by page index 0 to 5.
    TPageControl* PG = nullptr;
    QWidget* sTabSheet1 = nullptr; // 0 " Parâmetros NFCe"
    QWidget* sTabSheet6 = nullptr; // 1 "Parametros SAT"
    QWidget* sTabSheet2 = nullptr; // 2 "PDV"
    QWidget* sTabSheet4 = nullptr; // 3 "Comandas / Mesas"
    QWidget* sTabSheet5 = nullptr; // 4 "Posto"
    QWidget* sTabSheet3 = nullptr; // 5 "Configurações"
    QFrame* Panel2 = nullptr;

    // Controls, in the order of the pages and groups that hold them.
    QPushButton* BtnOk1 = nullptr;
    QPushButton* BtnCanelar1 = nullptr;
    TRadioGroup* rg_modo_conexao = nullptr;
    TEdit* NFCeNumero = nullptr;
    TEdit* NFCeSerie = nullptr;
    TRadioGroup* NFCeAmbiente = nullptr;
    QGroupBox* GroupBox20 = nullptr;
    TEdit* edtIDtoken = nullptr;
    TEdit* edtToken = nullptr;
    TEdit* edtNumeroSerieCertificado = nullptr;
    TEdit* edtPathSalvar = nullptr;
    TEdit* edtCFOPPadrao = nullptr;
    TRadioGroup* rgFormaEmissao = nullptr;
    TRadioGroup* rgTipoDanfe = nullptr;
    TRadioGroup* rgGerarXML = nullptr;
    TRadioGroup* rgImprimirDANFE = nullptr;
    TComboBox* CBUF = nullptr;
    TRadioGroup* rgPDF = nullptr;
    TRadioGroup* rgPreviewDanfe = nullptr;
    TEdit* NFCeCancelados = nullptr;
    TEdit* NFCeContigencias = nullptr;
    TEdit* NFCeTransmitidos = nullptr;
    TEdit* NFCeValidadas = nullptr;
    TEdit* NFCePDF = nullptr;
    TEdit* XMLComprovante = nullptr;
    TEdit* edit_cod_ativ = nullptr;
    TMemo* mmo_sat_ac = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TSpinEdit* seNumCaixa = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    TComboBox* cbTipoImpressora = nullptr;
    TEdit* edtImpPort = nullptr;
    TComboBox* cbImpressora = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    TComboBox* cbTipoGaveta = nullptr;
    TEdit* edtgavport = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    TComboBox* cbTipoBalancaCheck = nullptr;
    TEdit* edtBalPort = nullptr;
    TEdit* edtBalTime = nullptr;
    TSpinEdit* seDigitos = nullptr;
    TEdit* EdtBalVel = nullptr;
    TCheckBox* chkbalaca_puxa_peso = nullptr;
    TRadioGroup* rgACaixaLogin = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    TCheckBox* cbCanItem = nullptr;
    TCheckBox* cbCanCupom = nullptr;
    TCheckBox* cbDarDescAsc = nullptr;
    TCheckBox* cbSenhaFechamento = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    TCheckBox* cbCadCheque = nullptr;
    TCheckBox* cbCadCred = nullptr;
    TCheckBox* cbVendedor = nullptr;
    TRadioGroup* rgImgProduto = nullptr;
    TEdit* edtImgProduto = nullptr;
    QGroupBox* GroupBox8 = nullptr;
    TCheckBox* CkLimitaPreço = nullptr;
    TEdit* edtlimpreco = nullptr;
    TRadioGroup* rgCasaDecimal = nullptr;
    TRadioGroup* rgPreVenda = nullptr;
    TRadioGroup* rgTef = nullptr;
    QGroupBox* grp2 = nullptr;
    TEdit* edtnumcopias = nullptr;
    QGroupBox* grp3 = nullptr;
    TCheckListBox* chklstdescacre = nullptr;
    TRadioGroup* rgtouch = nullptr;
    TRadioGroup* rgSangria = nullptr;
    TRadioGroup* rgmostra_estq_venda = nullptr;
    TRadioGroup* rg_nfce_email = nullptr;
    TRadioGroup* rg_est = nullptr;
    TRadioGroup* rg_desliga = nullptr;
    TRadioGroup* rg_imp_produto = nullptr;
    TRadioGroup* rg_touch_mesa = nullptr;
    TRadioGroup* rg_imp_coz = nullptr;
    QGroupBox* grp_imp_coz = nullptr;
    TEdit* edtImpCozinhaPort = nullptr;
    QGroupBox* gp_qt_mesa = nullptr;
    TEdit* edit_qt_mesa = nullptr;
    TRadioGroup* rg_placa = nullptr;
    QGroupBox* grp9 = nullptr;
    TEdit* edit_host_posto = nullptr;
    TRadioGroup* rg_enc = nullptr;
    TRadioGroup* rgModuloe = nullptr;
    TRadioGroup* rgmsgproduto = nullptr;
    TRadioGroup* rgperguntaimpressao = nullptr;
    TRadioGroup* rgsolicitacodcupom = nullptr;
    TRadioGroup* rgDanfeImpressora = nullptr;
    TRadioGroup* rgModuloTipo = nullptr;
    TRadioGroup* rgtiporz = nullptr;
    TRadioGroup* rgblockestoque = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    TSpinEdit* seViasFechamento = nullptr;
    TRadioGroup* rgFechamento_agrupado = nullptr;
    TRadioGroup* rgLogo = nullptr;
    TRadioGroup* rg_pergunta_nfce = nullptr;
    QGroupBox* grp1 = nullptr;
    TCheckListBox* chklstformas = nullptr;
    TRadioGroup* rgAtiva_n_fiscal = nullptr;
    TRadioGroup* rg_delivery = nullptr;
    QGroupBox* grp4 = nullptr;
    QPushButton* btnTestarCon = nullptr;
    TEdit* edit_server = nullptr;
    TEdit* edit_caminho = nullptr;
    QGroupBox* grp5 = nullptr;
    TEdit* edit_ID_Emitente = nullptr;
    TEdit* edit_emitente = nullptr;
    QGroupBox* grp6 = nullptr;
    TMemo* mmoTextoRodape = nullptr;
    QGroupBox* grp7 = nullptr;
    TEdit* edit_recemail = nullptr;
    QGroupBox* grp8 = nullptr;
    TCheckListBox* chklstconfigemail = nullptr;
    TEdit* edit_logo = nullptr;
    TRadioGroup* rg_mesa = nullptr;
    TRadioGroup* rgweb = nullptr;
    TRadioGroup* rg_posto = nullptr;
    TRadioGroup* rg_fechamento = nullptr;
    TRadioGroup* rg_sat = nullptr;

    // Speed buttons beside the inputs they fill.
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* btn1 = nullptr;
    QToolButton* sSpeedButton1 = nullptr;

    // Components.
    std::unique_ptr<db::Connection> Conec;
    std::unique_ptr<db::Query> QBuscaPara;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::Query> qr_config;
    std::unique_ptr<db::Query> qr_emitente;
    std::unique_ptr<db::Transaction> IBTransaction;
    std::unique_ptr<db::Query> IBSQLPara;
    std::unique_ptr<db::Connection> ConTeste;
    std::unique_ptr<CertificateSelector> ACBRNFCe;
    std::unique_ptr<TOpenDialog> OpenDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    store::ConnectionProfiles m_profiles;
    int m_completedLoads = 0;
    // Whether the last run of the show sequence filled every control from the
    // database now connected; saving needs it.
    bool m_settingsLoaded = false;
};
