#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/dialogs/CertificateSelector.h"
#include "platform/dialogs/TOpenDialog.h"
#include "store/ConnectionAhead.h"
#include "store/ConnectionProfiles.h"
#include "store/SettingsSave.h"
#include "store/TillEnvironment.h"
#include "till/TillSystem.h"
#include "ui/Form1Controls.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// What the window reaches outside itself. The program uses the defaults; tests
// hand other database clients and other connection profiles.
struct TForm1Setup
{
    db::DriverFactory drivers = db::defaultDriverFactory();
    store::ConnectionProfiles profiles = store::defaultProfiles();
    // The till that "Conferir" checks the settings against; by default this one,
    // with the certificate store the certificate chooser reads.
    std::function<std::unique_ptr<store::TillEnvironment>()> till = [] {
        return std::make_unique<till::TillSystem>();
    };
    // The start's connections, being opened ahead with these drivers and
    // profiles and kReconnectsAfterFallback; the show sequence is served them.
    store::ConnectionAhead* connectionAhead = nullptr;
};

// The settings window: one field per control or component, one method per
// handler. The controls are the only copy of the settings while it is open.
class TForm1 : public QWidget, public Form1Controls
{
    Q_OBJECT
public:
    // A start whose chain reaches Firebird selects "Firebird": its mode switch
    // connects again, and so does the show sequence the switch runs.
    static constexpr int kReconnectsAfterFallback = 2;
    // What the show sequence then reads on the last of those connections: the
    // nested run loads the settings, and the run that set it off loads them
    // again. For the start's connections opened ahead (store::ConnectionAhead).
    static void readLoadsAfterFallback(db::Connection& connection);

    explicit TForm1(TForm1Setup setup = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Centres the window on the screen and shows it.
    void showCentred();

    // The show sequence: connect, then load the settings.
    void FormShow();
    // After the start's show sequence: what was opened or read ahead for it and
    // not asked is never served later.
    void endStart();
    // How many runs of the show sequence got past connecting and loading.
    int completedLoads() const { return m_completedLoads; }
    // Opens the terminal database for the selected connection mode.
    void IniciaServidor();
    // The folder picker shared by the seven folder buttons.
    void PathClick(TEdit* Sender);

    // Handlers.
    void BtnOk1Click();
    void BtnCanelar1Click();
    void BtnConferirClick();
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
    store::ConnectionAhead* m_connectionAhead;
    std::function<std::unique_ptr<store::TillEnvironment>()> m_till;
    int m_completedLoads = 0;
    // What the controls would write, by column, for the store.
    store::ControlValueOf controlValues() const;

    // Set once the last run of the show sequence filled every control from the
    // database now connected; saving needs it, and compares the row it finds
    // with the one loaded so that another program's writes are kept.
    std::optional<store::LoadedSettings> m_loaded;
};
