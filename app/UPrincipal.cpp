#include "app/UPrincipal.h"

#include "backoffice/BackofficeTest.h"
#include "platform/app/Application.h"
#include "platform/app/WaitCursor.h"
#include "store/ConnectionChain.h"
#include "store/IssuerLookup.h"
#include "store/SettingsLoad.h"
#include "store/SettingsSave.h"
#include "ui/PageRules.h"
#include "ui/Pickers.h"
#include "ui/WindowLayout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TForm1::TForm1(TForm1Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_profiles(setup.profiles)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora - NFCe"));
    setFixedSize(994, 628);

    Conec = std::make_unique<db::Connection>(QStringLiteral("Conec"), setup.drivers);
    QBuscaPara = std::make_unique<db::Query>(*Conec, QStringLiteral("QBuscaPara"));
    QBuscaPara->addSqlLine(QStringLiteral("SELECT *"));
    QBuscaPara->addSqlLine(QStringLiteral("FROM PARAMETROS"));
    query = std::make_unique<db::Query>(*Conec, QStringLiteral("query"));
    qr_config = std::make_unique<db::Query>(*Conec, QStringLiteral("qr_config"));
    qr_emitente = std::make_unique<db::Query>(*Conec, QStringLiteral("qr_emitente"));
    IBTransaction = std::make_unique<db::Transaction>(*Conec);
    IBSQLPara = std::make_unique<db::Query>(*Conec, QStringLiteral("IBSQLPara"));
    ConTeste = std::make_unique<db::Connection>(QStringLiteral("ConTeste"), setup.drivers);
    ACBRNFCe = std::make_unique<CertificateSelector>();
    OpenDialog1 = std::make_unique<TOpenDialog>();

    buildWindowLayout(*this);
}

// Queries go before the connections they use.
TForm1::~TForm1()
{
    IBSQLPara.reset();
    qr_emitente.reset();
    qr_config.reset();
    query.reset();
    QBuscaPara.reset();
}

void TForm1::showCentred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TForm1::FormShow()
{
    WaitCursor waiting;
    IniciaServidor();
    // Saving waits until this run has filled every control: after a failure on
    // the way, the window may hold values of another database.
    m_settingsLoaded = false;
    store::loadSettings(*this);
    m_settingsLoaded = true;
    store::lookupIssuer(*qr_emitente, edit_ID_Emitente->text(), *edit_emitente);
    QBuscaPara->close();
    ++m_completedLoads;
}

void TForm1::IniciaServidor()
{
    store::connectTerminal(*Conec, *rg_modo_conexao, m_profiles);
}

void TForm1::rg_modo_conexaoClick()
{
    m_settingsLoaded = false; // the values shown are the previous connection's
    WaitCursor waiting;
    IniciaServidor();
    FormShow();
}

void TForm1::BtnCanelar1Click()
{
    pdv::Application::instance().terminate();
}

// Any close request that does not come from the buttons ends the program
// without writing, as "&Cancelar" does.
void TForm1::closeEvent(QCloseEvent* event)
{
    pdv::Application::instance().terminate();
    event->accept();
}

void TForm1::BtnOk1Click()
{
    if (!m_settingsLoaded)
        throw pdv::Error(
            QStringLiteral("Não é possível salvar: as configurações não foram carregadas por completo "
                           "do banco de dados conectado."));
    WaitCursor waiting;
    store::saveSettings(*this);
    pdv::Application::instance().terminate();
}
void TForm1::rg_satClick()
{
    ui::applyOperatingMode(*PG, rg_sat->itemIndex());
}
void TForm1::rg_mesaClick()
{
    ui::applyTablesSwitch(*PG, rg_mesa->itemIndex());
}
void TForm1::rg_postoClick()
{
    ui::applyFuelStationSwitch(*PG, rg_posto->itemIndex());
}
void TForm1::CkLimitaPreçoClick()
{
    ui::applyPriceLimitCheck(*CkLimitaPreço, *edtlimpreco);
}
void TForm1::PathClick(TEdit* Sender)
{
    pickers::pickFolder(pdv::Application::instance().dialogs(), Sender);
}
void TForm1::SpeedButton1Click()
{
    PathClick(NFCeCancelados);
}
void TForm1::SpeedButton2Click()
{
    PathClick(NFCeContigencias);
}
void TForm1::SpeedButton3Click()
{
    PathClick(NFCeTransmitidos);
}
void TForm1::SpeedButton4Click()
{
    PathClick(NFCeValidadas);
}
void TForm1::SpeedButton5Click()
{
    PathClick(NFCePDF);
}
void TForm1::SpeedButton6Click()
{
    PathClick(edtImgProduto);
}
void TForm1::SpeedButton8Click()
{
    PathClick(XMLComprovante);
}
void TForm1::btn1Click()
{
    pickers::pickFile(pdv::Application::instance().dialogs(), *OpenDialog1, edit_logo);
}
void TForm1::sSpeedButton1Click()
{
    pickers::pickCertificate(pdv::Application::instance().dialogs(), *ACBRNFCe, edtNumeroSerieCertificado);
}
void TForm1::btnTestarConClick()
{
    backoffice::testConnection(*ConTeste, edit_server->text(), edit_caminho->text(),
                               pdv::Application::instance().dialogs());
}
void TForm1::edit_ID_EmitenteExit()
{
    WaitCursor waiting;
    store::lookupIssuer(*qr_emitente, edit_ID_Emitente->text(), *edit_emitente);
}
