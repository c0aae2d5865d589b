#include "app/UPrincipal.h"

#include "platform/app/Application.h"
#include "platform/app/ScreenCentre.h"
#include "platform/app/WaitCursor.h"
#include "store/BackupCopies.h"
#include "store/ConnectionChain.h"
#include "store/ControlsRow.h"
#include "store/IssuerLookup.h"
#include "store/SettingsChecks.h"
#include "store/SettingsLoad.h"
#include "store/SettingsSave.h"
#include "store/WriteJournal.h"
#include "ui/BackofficeTest.h"
#include "ui/CheckFindings.h"
#include "ui/ControlPlace.h"
#include "ui/PageRules.h"
#include "ui/Pickers.h"
#include "ui/ScreenFit.h"
#include "ui/SettingsBinding.h"
#include "ui/SettingsLoad.h"
#include "ui/WindowLayout.h"

#include <QCloseEvent>

namespace {

// Buttons are clicked by the user only, so their handlers run inside the guard;
// radio groups and check boxes guard the user's changes themselves and run the
// handler directly when code assigns them.
void bindHandlers(TForm1& f)
{
    auto clicked = [&f](QAbstractButton* button, void (TForm1::*handler)()) {
        QObject::connect(button, &QAbstractButton::clicked, &f,
                         [&f, handler] { pdv::Application::guard([&] { (f.*handler)(); }); });
    };
    clicked(f.BtnOk1, &TForm1::BtnOk1Click);
    clicked(f.BtnCanelar1, &TForm1::BtnCanelar1Click);
    clicked(f.BtnConferir, &TForm1::BtnConferirClick);
    clicked(f.SpeedButton1, &TForm1::SpeedButton1Click);
    clicked(f.SpeedButton2, &TForm1::SpeedButton2Click);
    clicked(f.SpeedButton3, &TForm1::SpeedButton3Click);
    clicked(f.SpeedButton4, &TForm1::SpeedButton4Click);
    clicked(f.SpeedButton5, &TForm1::SpeedButton5Click);
    clicked(f.SpeedButton6, &TForm1::SpeedButton6Click);
    clicked(f.SpeedButton8, &TForm1::SpeedButton8Click);
    clicked(f.btn1, &TForm1::btn1Click);
    clicked(f.sSpeedButton1, &TForm1::sSpeedButton1Click);
    clicked(f.btnTestarCon, &TForm1::btnTestarConClick);

    f.rg_modo_conexao->onClick = [&f] { f.rg_modo_conexaoClick(); };
    f.rg_sat->onClick = [&f] { f.rg_satClick(); };
    f.rg_mesa->onClick = [&f] { f.rg_mesaClick(); };
    // "Imp Fechamento" runs the rule of "Posto"; it has none of its own.
    f.rg_posto->onClick = [&f] { f.rg_postoClick(); };
    f.rg_fechamento->onClick = [&f] { f.rg_postoClick(); };
    f.CkLimitaPreço->onClick = [&f] { f.CkLimitaPreçoClick(); };
    f.edit_ID_Emitente->onExit = [&f] { f.edit_ID_EmitenteExit(); };
}

void selectSettingsRow(db::Query& query)
{
    query.addSqlLine(QStringLiteral("SELECT *"));
    query.addSqlLine(QStringLiteral("FROM PARAMETROS"));
}

} // namespace

void TForm1::readLoadsAfterFallback(db::Connection& connection)
{
    constexpr int loads = 2; // the switch's nested run of the show sequence, then the run that set it off
    for (int load = 0; load < loads; ++load) {
        db::Query settings(connection, QStringLiteral("QBuscaPara"));
        selectSettingsRow(settings);
        const store::SettingsRow row = store::readSettingsRow(settings);
        db::Query paymentMethods(connection, QStringLiteral("query"));
        store::readPaymentMethods(paymentMethods);
        // The issuer the loaded row names, as its edit then holds it.
        db::Query issuers(connection, QStringLiteral("qr_emitente"));
        store::lookupIssuer(issuers, row.field(QStringLiteral("ID_EMITENTE")).asString());
    }
}

TForm1::TForm1(TForm1Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_profiles(setup.profiles),
      m_connectionAhead(setup.connectionAhead), m_till(std::move(setup.till))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora - NFCe"));
    setFixedSize(994, 628);

    Conec = std::make_unique<db::Connection>(QStringLiteral("Conec"), setup.drivers);
    QBuscaPara = std::make_unique<db::Query>(*Conec, QStringLiteral("QBuscaPara"));
    selectSettingsRow(*QBuscaPara);
    query = std::make_unique<db::Query>(*Conec, QStringLiteral("query"));
    qr_config = std::make_unique<db::Query>(*Conec, QStringLiteral("qr_config"));
    qr_emitente = std::make_unique<db::Query>(*Conec, QStringLiteral("qr_emitente"));
    IBTransaction = std::make_unique<db::Transaction>(*Conec);
    IBSQLPara = std::make_unique<db::Query>(*Conec, QStringLiteral("IBSQLPara"));
    ConTeste = std::make_unique<db::Connection>(QStringLiteral("ConTeste"), setup.drivers);
    ACBRNFCe = std::make_unique<CertificateSelector>();
    OpenDialog1 = std::make_unique<TOpenDialog>();

    buildWindowLayout(*this, *this);
    bindHandlers(*this);
    ui::fitToScreen(*this, *this);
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
    pdv::showCentredOnScreen(*this);
}

void TForm1::FormShow()
{
    WaitCursor waiting;
    IniciaServidor();
    // Saving waits until this run has filled every control: after a failure on
    // the way, the window may hold values of another database.
    m_loaded.reset();
    store::SettingsRow row = ui::loadSettings(*this, *QBuscaPara, *query);
    m_loaded = store::LoadedSettings::capture(std::move(row), controlValues());
    edit_emitente->setText(store::lookupIssuer(*qr_emitente, edit_ID_Emitente->text()));
    QBuscaPara->close();
    ++m_completedLoads;
}

void TForm1::endStart()
{
    m_connectionAhead = nullptr;
    Conec->forgetReadsAhead();
}

void TForm1::IniciaServidor()
{
    store::OpenStage open;
    if (m_connectionAhead) {
        // Served from what the start opened ahead, while it lasts.
        open = [this](db::Connection& connection) {
            if (m_connectionAhead && m_connectionAhead->serve(connection))
                return;
            m_connectionAhead = nullptr;
            connection.open();
        };
    }
    store::connectTerminal(
        *Conec, rg_modo_conexao->itemIndex(), m_profiles,
        [this](store::ConnectionMode mode) { rg_modo_conexao->setItemIndex(mode); }, open);
}

store::ControlValueOf TForm1::controlValues() const
{
    return [this](const store::Column& column) { return ui::controlValue(*this, column); };
}

void TForm1::rg_modo_conexaoClick()
{
    m_loaded.reset(); // the values shown are the previous connection's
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
    if (!m_loaded)
        throw pdv::Error(
            QStringLiteral("Não é possível salvar: as configurações não foram carregadas por completo "
                           "do banco de dados conectado."));
    WaitCursor waiting;
    const auto mode = store::ConnectionMode(rg_modo_conexao->itemIndex());
    try {
        // The row as it stands is kept before it is overwritten: importing that copy undoes the save.
        const store::FileOrigin origin = store::originOf(mode, *Conec);
        store::journal::setSource(
            QStringLiteral("janela (Salvar)"),
            QStringLiteral("%1 %2:%3").arg(origin.mode, origin.server, origin.database));
        store::saveSettings(*qr_config, mode, &*m_loaded, controlValues(), store::copyBeforeWrite(origin));
    } catch (const store::ColumnValueError& e) {
        // The box says where the control is, and the control waits in view for the fix.
        ui::showControl(*this, e.column());
        throw pdv::Error(ui::withPlace(*this, e.column(), e.message()));
    }
    pdv::Application::instance().terminate();
}
// Checks what "Salvar" would write now, so that a value fixed on screen can be
// checked again before saving. Nothing is written, and saving does not depend on
// the findings. The back office is not asked ("Testar" does that): the window
// waits on nothing but the terminal database and the local certificate store.
void TForm1::BtnConferirClick()
{
    if (!m_loaded)
        throw pdv::Error(
            QStringLiteral("Não é possível conferir: as configurações não foram carregadas por completo "
                           "do banco de dados conectado."));
    store::CheckReport report;
    {
        WaitCursor waiting;
        const store::SettingsRow row = store::settingsRowOf(controlValues());
        db::Query issuers(*Conec, QStringLiteral("qr_conferir"));
        const store::IssuerFacts issuer =
            store::readIssuerFacts(issuers, row.field(QStringLiteral("ID_EMITENTE")).asString());
        const std::unique_ptr<store::TillEnvironment> till = m_till();
        store::CheckOptions options;
        options.network = false;
        report = store::checkSettings(row, issuer, *till, options);
    }
    ui::showFindings(*this, report, pdv::Application::instance().dialogs());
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
    edit_emitente->setText(store::lookupIssuer(*qr_emitente, edit_ID_Emitente->text()));
}
