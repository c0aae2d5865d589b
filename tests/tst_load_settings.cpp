// Loading the settings row into the window, against real Firebird databases:
// what each stored value shows, the pages the switches leave, how often their
// rules run, and where a failure stops loading.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/SettingsCatalogue.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/PageAvailability.h"
#include "support/RecordingDrivers.h"
#include "support/ScriptedAppTest.h"
#include "support/SettingsDb.h"
#include "ui/SettingsBinding.h"

#include <QRadioButton>
#include <QtTest>

using store::Encoding;

namespace {

// What the sample row of settings_row.sql shows, column by column.
const QMap<QString, QString>& sampleShown()
{
    // Each key is a catalogue column's loadName and each value is the string
    // SettingsDb::controlState gives for its control after loading the sample row. Combo boxes
    // read as "index:text" (for example "24:SP"), check boxes as "checked" or "unchecked", radio
    // groups and spin edits as a bare number, and the price limit as check state, text and
    // visibility together ("checked 25 shown").
    static const QMap<QString, QString> shown = {
        {"NFCE_NUMERO", "000123"},
        {"NFCE_SERIE", "a01x"}, // longer than the input's typing limit, shown whole
        {"NFCE_AMBIENTE", "1"},
        {"NFCE_PASTA_CANCELADAS", "C:\\NFCe\\Canceladas"},
        {"NFCE_PASTA_CONTINGENCIAS", "C:\\NFCe\\Contingências"},
        {"NFCE_PASTA_TRANSMITIDAS", "C:\\NFCe\\Transmitidas"},
        {"NFCE_PASTA_VALIDADAS", "C:\\NFCe\\Validadas"},
        {"NFCE_PASTA_PDF", "C:\\NFCe\\PDF"},
        {"PASTA_XML_COMPROVANTES", "D:\\Comprovantes\\XML de Março"},
        {"NFCE_ID_TOKEN", "000001abcdef"},
        {"NFCE_TOKEN", "A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF"},
        {"NFCE_NUMERO_SERIE_CERTIFICADO", "3A0F00C1D2"},
        {"NFCE_FORMA_EMISSAO", "1"},
        {"NFCE_TIPO_DANFE", "1"},
        {"NFCE_UF", "24:SP"},
        {"NFCE_GERAR_XML", "1"},
        {"NFCE_PATHSALVAR", "C:\\NFCe\\Envio e Retorno"},
        {"NFCE_CFOP_PADRAO_VENDA", "5102"},
        {"NFCE_IMPRIMIR_DANFE", "-1"},
        {"NFCE_MOSTRAPREVIEW_DANFE", "0"},
        {"NFCE_GERAR_PDF", "1"},
        {"COD_ATIV_SAT", "ativação-123"},
        {"SAT_AC", "SGVsbG8=\r\nlinha 2 da assinatura"},
        {"COD_CAIXA", "1"},
        {"IMPRESSORA_TIPO", "1:Não Fiscal"},
        {"IMPRESSORA_PORTA", "COM3"},
        {"IMPRESSORA_MODELO", "2:EPSON"},
        {"GAVETA_TIPO", "1:Gaveta ImpNãoFiscal"},
        {"GAVETA_PORTA", "COM4"},
        {"BALANCA_MODELO", "3:Toledo2090"},
        {"BALANCA_PORTA", "COM5"},
        {"BALANCA_VELOCIDADE", "9600"},
        {"BALANCA_TIMEOUT", "3000"},
        {"BALANCA_NDIGITOS", "999"},
        {"BALANCA_PUXA_PESO", "checked"},
        {"CAIXA_ALOGIN", "1"},
        {"AUTORIZA_CAN_ITEM", "checked"},
        {"AUTORIZA_CAN_CUPOM", "unchecked"},
        {"AUTORIZA_DESC_ACRES", "checked"},
        {"AUTORIZA_FECHAMENTO", "unchecked"},
        {"CADASTRA_CHEQUE", "checked"},
        {"CADASTRA_CRED", "unchecked"},
        {"IDENTIFICA_VENDEDOR", "checked"},
        {"HAB_IMG_PRODUTO", "0"},
        {"CAMINHO_IMG_PRODUTO", "\\\\servidor\\imagens\\produtos"},
        {"LIMITE_PRECO", "checked 25 shown"},
        {"CONFERE_CASA_DECIMAL", "0"},
        {"ATIVA_PRE_VENDA", "1"},
        {"HAB_TEF", "0"},
        {"DANFE_COPIAS", "2"},
        {"DESC_ACRES", "0101"},
        {"HAB_TOUCH", "1"},
        {"HAB_2V_SANGRIA", "0"},
        {"EXIBE_ESTQ_VENDA", "1"},
        {"PERGUNTA_EMAIL", "0"},
        {"ENVIA_EST", "1"},
        {"SOLICITA_DES", "0"},
        {"IMP_PRODUTOS", "1"},
        {"HABILITA_IMP_COZ", "0"},
        {"IMPRESSORA_COZINHA_PORTA", "\\\\cozinha\\EPSON TM-T20"},
        {"Qt_mesa", "12"},
        {"PERGUNTA_Placa", "1"},
        {"HOST_POSTO", "posto.local"},
        {"IMP_ENC", "0"},
        {"MODULO_ATIVADO", "0"},
        {"MODULO_TIPO", "1"},
        {"MOSTRA_BALAO_PRODUTO", "1"},
        {"PERGUNTA_IMPRESSAO", "0"},
        {"SOLICITA_ID_CUPOM", "1"},
        {"TIPODANFENFCE", "4"},
        {"TIPO_Z", "2"},
        {"BLOCK_ESTQ_NEG", "1"},
        {"QTD_VIAS_FECHAMENTO", "3"},
        {"FECHAMENTO_AGRUPARVENDEDOR", "0"},
        {"HAB_LOGO", "1"},
        {"CAMINHO_LOGO", "C:\\Logos\\logomarca ção.bmp"},
        {"PERGUNTAR_NFCE", "1"},
        {"ATIVA_N_FISCAL", "0"},
        {"PERGUNTA_DELIVERY", "1"},
        {"FORMAS_PGTO", "110"},
        {"BANCO_HOST", "retaguarda.local"},
        {"BANCO_CAMINHO_BASE", "C:\\Dados\\RETAGUARDA.FDB"},
        {"ID_EMITENTE", "2"},
        {"TEXTO_RODAPE", "Obrigado pela preferência\r\nVolte sempre!"},
        {"EMAIL_ENDREC", "gerência@mercado.com.br"},
        {"EMAIL_OP", "1"},
        {"HABILITA_MESA", "0"},
        {"WEB", "1"},
        {"HAB_POSTO", "0"},
        {"IMP_FECHAMENTO", "1"},
        {"NFCE_SAT", "0"},
    };
    // Built once, on the first call, and returned by reference. A catalogue column with no entry
    // here is compared against the empty string that QMap::value returns, so a new column needs a
    // new entry.
    return shown;
}

// Counts the runs of the page rules, keeping the window's own handlers.
struct RuleRuns
{
    // One counter per wrapped handler, in the order all() returns them; every counter starts at
    // zero.
    int tables = 0, fuelFromPosto = 0, fuelFromClosing = 0, mode = 0, priceLimit = 0;

    // Must be constructed before the first load, so every run of a rule is counted. A handler
    // assigned to these controls afterwards would replace the counting wrapper and stop its count.
    explicit RuleRuns(TForm1& form)
    {
        count(form.rg_mesa->onClick, tables);
        count(form.rg_posto->onClick, fuelFromPosto);
        count(form.rg_fechamento->onClick, fuelFromClosing);
        count(form.rg_sat->onClick, mode);
        count(form.CkLimitaPreço->onClick, priceLimit);
    }
    void reset() { tables = fuelFromPosto = fuelFromClosing = mode = priceLimit = 0; }
    QList<int> all() const { return {tables, fuelFromPosto, fuelFromClosing, mode, priceLimit}; }

private:
    // The wrapper captures runs by reference, so this RuleRuns must outlive every click or load
    // that fires the handler. The handler must already be set, because invoking an empty
    // std::function throws std::bad_function_call.
    static void count(std::function<void()>& handler, int& runs)
    {
        // The init-capture copies the current handler before the assignment replaces it, so the
        // wrapper calls the window's own rule and not itself.
        handler = [inner = handler, &runs] {
            // The count is raised before the rule runs, so a rule that throws is still counted.
            ++runs;
            inner();
        };
    }
};

} // namespace

// Loads the settings row from databases built by SettingsDb. m_dialogs, inherited from
// ScriptedAppTest, collects the error boxes each test checks.
class TestLoadSettings : public ScriptedAppTest
{
    Q_OBJECT
private slots:
    // Runs once, before the slots run in their declared order.
    void initTestCase();

    void sampleRowFillsEveryControl();
    void storedValueShows_data();
    void storedValueShows();
    void emptyTableShowsDefaults_data();
    void emptyTableShowsDefaults();
    void severalRowsShowFirstReturned();
    void pagesAfterLoad_data();
    void pagesAfterLoad();
    void rulesRunOnlyWhenSwitchesChange();
    void modeSwitchReloadsFromOtherDatabase();
    void failureStopsAtFailingStep_data();
    void failureStopsAtFailingStep();

private:
    // Runs FormShow again on a window that already exists, the way a reload does. Callers check
    // completedLoads and m_dialogs afterwards to see whether the load finished.
    void load(TForm1& form)
    {
        pdv::Application::guard([&] { form.FormShow(); });
    }

    // Shared by every slot that does not build its own database. storedValueShows changes it in
    // place and never restores it, so sampleRowFillsEveryControl must run before it, which its
    // earlier place in the declaration ensures.
    QString m_db;
};

void TestLoadSettings::initTestCase()
{
    // Holds the sample row that sampleShown describes.
    m_db = SettingsDb::create("set_load");
}

void TestLoadSettings::sampleRowFillsEveryControl()
{
    // openWindow builds the window and loads it once, as completedLoads confirms.
    auto form = SettingsDb::openWindow(m_db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form->completedLoads(), 1);
    // Catches an entry dropped from the map by mistake. The loop below only looks up names from
    // the catalogue, so it would not notice a missing entry that reads as empty.
    QCOMPARE(sampleShown().size(), 91);
    // Both sides are prefixed with the column name, so a failed comparison names the column in its
    // message.
    for (const store::Column& column : store::catalogue()) {
        const QString name = QString::fromLatin1(column.loadName);
        QCOMPARE(name + " = " + SettingsDb::controlState(*form, name),
                 name + " = " + sampleShown().value(name));
    }
    // The payment methods in the order of their type, not of their code.
    QCOMPARE(form->chklstformas->items(), (QStringList{"Dinheiro", "Cheque", "Cartão Crédito"}));
    // The issuer name is looked up from ID_EMITENTE, which is 2 in the sample row; in
    // modeSwitchReloadsFromOtherDatabase, code 1 shows "Matriz - Centro".
    QCOMPARE(form->edit_emitente->text(), QStringLiteral("Filial Jardim São Paulo"));
    // Pages run from 0 to 5. NFCE_SAT 0 keeps page 0 and withdraws page 1, and HABILITA_MESA 0 and
    // HAB_POSTO 0 keep pages 3 and 4.
    QCOMPARE(availability(*form->PG), (Pages{true, false, true, true, true, true}));
    // Loading leaves page 5 on view.
    QCOMPARE(form->PG->currentIndex(), 5);
    // After loading, the QBuscaPara query is closed while the query query stays open.
    QVERIFY(!form->QBuscaPara->isActive());
    QVERIFY(form->query->isActive());
}

// Each row runs its update on m_db and then compares one column's control state with the expected
// string.
void TestLoadSettings::storedValueShows_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    // Any stored value above 1 selects the second item: 7 shows index 1.
    QTest::newRow("yes/no 7 shows Não") << "CAIXA_ALOGIN = 7"
                                        << "CAIXA_ALOGIN"
                                        << "1";
    // A negative value leaves the yes/no control with no selection (-1).
    QTest::newRow("yes/no -3 shows none") << "CAIXA_ALOGIN = -3"
                                          << "CAIXA_ALOGIN"
                                          << "-1";
    // A radio group clamps an index above its last item to the last one: 40 shows 3.
    QTest::newRow("radio index above the last") << "TIPO_Z = 40"
                                                << "TIPO_Z"
                                                << "3";
    // A combo box given an index out of range selects nothing and shows no text ("-1:"), where a
    // radio group would clamp.
    QTest::newRow("combo index above the last") << "BALANCA_MODELO = 20"
                                                << "BALANCA_MODELO"
                                                << "-1:";
    QTest::newRow("combo index negative") << "GAVETA_TIPO = -1"
                                          << "GAVETA_TIPO"
                                          << "-1:";
    // Spin edits clamp to their range of 1 to 999: 0 shows 1 and 1000 shows 999.
    QTest::newRow("spin 0") << "QTD_VIAS_FECHAMENTO = 0"
                            << "QTD_VIAS_FECHAMENTO"
                            << "1";
    QTest::newRow("spin 1000") << "QTD_VIAS_FECHAMENTO = 1000"
                               << "QTD_VIAS_FECHAMENTO"
                               << "999";
    // NULL shows the minimum, 1.
    QTest::newRow("spin NULL") << "COD_CAIXA = NULL"
                               << "COD_CAIXA"
                               << "1";
    // State codes are matched regardless of case, so 'sp' finds the same item as the sample row's
    // "SP", index 24.
    QTest::newRow("state code in lower case") << "NFCE_UF = 'sp'"
                                              << "NFCE_UF"
                                              << "24:SP";
    // An unknown code is kept as the combo's text with no item selected.
    QTest::newRow("unknown state code kept") << "NFCE_UF = 'EX'"
                                             << "NFCE_UF"
                                             << "-1:EX";
    QTest::newRow("empty state code") << "NFCE_UF = ''"
                                      << "NFCE_UF"
                                      << "-1:";
    QTest::newRow("NULL state code") << "NFCE_UF = NULL"
                                     << "NFCE_UF"
                                     << "-1:";
    QTest::newRow("unknown printer model kept") << "IMPRESSORA_MODELO = 'Zebra ZD220'"
                                                << "IMPRESSORA_MODELO"
                                                << "-1:Zebra ZD220";
    // MODULO_TIPO shows only an index, with no text part, so an unknown value reads "-1".
    QTest::newRow("unknown module type") << "MODULO_TIPO = 'Outro'"
                                         << "MODULO_TIPO"
                                         << "-1";
    // DESC_ACRES holds one flag per discount item, four in all.
    QTest::newRow("discounts 0101") << "DESC_ACRES = '0101'"
                                    << "DESC_ACRES"
                                    << "0101";
    // Missing flags are filled with zeros up to the list's length: '1' shows "1000".
    QTest::newRow("discounts 1") << "DESC_ACRES = '1'"
                                 << "DESC_ACRES"
                                 << "1000";
    QTest::newRow("discounts NULL") << "DESC_ACRES = NULL"
                                    << "DESC_ACRES"
                                    << "0000";
    // Flags are fitted to the number of payment methods, three in the sample: '11' gains a zero
    // ("110") and '10111' is cut to "101".
    QTest::newRow("payment methods 11 of three") << "FORMAS_PGTO = '11'"
                                                 << "FORMAS_PGTO"
                                                 << "110";
    QTest::newRow("payment methods, extra flags") << "FORMAS_PGTO = '10111'"
                                                  << "FORMAS_PGTO"
                                                  << "101";
    QTest::newRow("e-mail flags empty") << "EMAIL_OP = ''"
                                        << "EMAIL_OP"
                                        << "0";
    // Any negative limit unchecks the box and hides the input, which shows "-1" whatever the
    // negative number was: -5 shows "-1".
    QTest::newRow("price limit -5") << "LIMITE_PRECO = -5"
                                    << "LIMITE_PRECO"
                                    << "unchecked -1 hidden";
    QTest::newRow("price limit -1") << "LIMITE_PRECO = -1"
                                    << "LIMITE_PRECO"
                                    << "unchecked -1 hidden";
    // Zero counts as a limit: the box is checked and "0" shows.
    QTest::newRow("price limit 0") << "LIMITE_PRECO = 0"
                                   << "LIMITE_PRECO"
                                   << "checked 0 shown";
    QTest::newRow("price limit 25") << "LIMITE_PRECO = 25"
                                    << "LIMITE_PRECO"
                                    << "checked 25 shown";
    // NULL checks the box and shows the input empty, hence the two spaces.
    QTest::newRow("price limit NULL") << "LIMITE_PRECO = NULL"
                                      << "LIMITE_PRECO"
                                      << "checked  shown";
    // LF, CR and CR LF are all shown as CR LF.
    QTest::newRow("footer with LF") << "TEXTO_RODAPE = 'Linha 1' || ASCII_CHAR(10) || 'Linha 2'"
                                    << "TEXTO_RODAPE"
                                    << "Linha 1\r\nLinha 2";
    QTest::newRow("footer with CR") << "TEXTO_RODAPE = 'Linha 1' || ASCII_CHAR(13) || 'Linha 2'"
                                    << "TEXTO_RODAPE"
                                    << "Linha 1\r\nLinha 2";
    QTest::newRow("footer with CR LF")
        << "TEXTO_RODAPE = 'Linha 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Linha 2'"
        << "TEXTO_RODAPE"
        << "Linha 1\r\nLinha 2";
    // NULL becomes "0" for the time-out but stays empty for the speed and the copies.
    QTest::newRow("time-out NULL shows 0") << "BALANCA_TIMEOUT = NULL"
                                           << "BALANCA_TIMEOUT"
                                           << "0";
    QTest::newRow("speed NULL shows nothing") << "BALANCA_VELOCIDADE = NULL"
                                              << "BALANCA_VELOCIDADE"
                                              << "";
    // The speed is shown exactly as stored, spaces and letters included.
    QTest::newRow("speed kept as stored") << "BALANCA_VELOCIDADE = ' 4800x'"
                                          << "BALANCA_VELOCIDADE"
                                          << " 4800x";
    QTest::newRow("copies NULL shows nothing") << "DANFE_COPIAS = NULL"
                                               << "DANFE_COPIAS"
                                               << "";
    // The sign is kept when the code is shown.
    QTest::newRow("issuer code digits") << "ID_EMITENTE = -17"
                                        << "ID_EMITENTE"
                                        << "-17";
    // Firebird reads the unquoted QT_MESA as the same column that the catalogue names Qt_mesa.
    QTest::newRow("tables as text") << "QT_MESA = NULL"
                                    << "Qt_mesa"
                                    << "";
}

void TestLoadSettings::storedValueShows()
{
    QFETCH(QString, update);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    // The update stays in m_db, so later rows and slots see it; each row changes only its own
    // column.
    FirebirdTestDb::run(m_db, "update parametros set " + update + ";");
    auto form = SettingsDb::openWindow(m_db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(SettingsDb::controlState(*form, column), shown);
}

void TestLoadSettings::emptyTableShowsDefaults_data()
{
    QTest::addColumn<QString>("issuers");
    QTest::addColumn<QString>("error");
    // With text codes the empty issuer code matches no row and no error occurs.
    QTest::newRow("issuer codes as text")
        << "drop table emitente; commit;"
           "create table emitente (codigo varchar(10) not null primary key, "
           "filial varchar(80));"
        << "";
    // The empty code is compared with an integer column: the database refuses it,
    // after every control has been filled.
    QTest::newRow("issuer codes as integers") << ""
                                              << "conversion error from string \"\"";
}

// A table without a row loads: every column reads as NULL.
void TestLoadSettings::emptyTableShowsDefaults()
{
    QFETCH(QString, issuers);
    QFETCH(QString, error);
    // The issuers SQL is passed to SettingsDb::create along with the database name.
    const QString empty = SettingsDb::create("set_load_empty", issuers, false);
    auto form = SettingsDb::openWindow(empty);
    // Without an expected error the load must finish; with one, there must be exactly one error
    // box containing that text.
    if (error.isEmpty()) {
        QCOMPARE(m_dialogs->errors().join(u'|'), QString());
        QCOMPARE(form->completedLoads(), 1);
    } else {
        QCOMPARE(m_dialogs->errors().size(), 1);
        QVERIFY2(m_dialogs->errors().first().contains(error), qPrintable(m_dialogs->errors().first()));
    }
    // The default each encoding shows when every column reads as NULL.
    for (const store::Column& column : store::catalogue()) {
        const QString name = QString::fromLatin1(column.loadName);
        QString expected;
        switch (column.encoding) {
        case Encoding::YesNo:
        case Encoding::ItemIndex:
            // Combo boxes show index 0 with their first item's text after "0:"; radio groups show
            // a bare "0".
            expected = qobject_cast<TComboBox*>(ui::controlOf(*form, column))
                           ? qobject_cast<TComboBox*>(ui::controlOf(*form, column))->itemText(0).prepend("0:")
                           : "0";
            break;
        case Encoding::InvertedCheck:
            expected = "checked";
            break;
        case Encoding::SpinNumber:
            expected = "1";
            break;
        case Encoding::TextLookup:
            // This matches the "unknown module type" row of storedValueShows.
            expected = name == "MODULO_TIPO" ? "-1" : "-1:";
            break;
        case Encoding::NumberText:
            expected = "0";
            break;
        case Encoding::FlagString:
            // Every flag column is expected to sit in a TCheckListBox. One zero is shown per item:
            // "0000" for the four discounts, and nothing for the empty payment list.
            expected = QString(qobject_cast<TCheckListBox*>(ui::controlOf(*form, column))->count(), u'0');
            break;
        case Encoding::PriceLimit:
            // The same as the "price limit NULL" row of storedValueShows.
            expected = "checked  shown";
            break;
        default:
            expected = "";
        }
        QCOMPARE(name + " = " + SettingsDb::controlState(*form, name), name + " = " + expected);
    }
    // The payment list is rebuilt from the empty formas table, while the discount list keeps its
    // four items.
    QCOMPARE(form->chklstformas->count(), 0);
    QCOMPARE(form->chklstdescacre->count(), 4);
    // No issuer name appears, whether the lookup found no row or failed.
    QCOMPARE(form->edit_emitente->text(), QString());
    QCOMPARE(availability(*form->PG), (Pages{true, false, true, true, true, true}));
}

// The statement gives no order: the window shows what the database returns first.
void TestLoadSettings::severalRowsShowFirstReturned()
{
    // Adds a second row beside the sample row.
    const QString db = SettingsDb::create(
        "set_load_rows",
        "insert into parametros (NFCE_NUMERO, NFCE_SAT, HABILITA_MESA) values ('777', 1, 1);");
    const QList<SettingsDb::Row> rows = SettingsDb::rows(db);
    QCOMPARE(rows.size(), 2);
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    // rows[0] is used rather than a fixed value because the database decides which row comes
    // first.
    QCOMPARE(form->NFCeNumero->text(), rows[0]["NFCE_NUMERO"]);
    QCOMPARE(form->rg_sat->itemIndex(), rows[0]["NFCE_SAT"].toInt());
}

// Each row sets one switch column and gives the page availability (pages 0 to 5), the switch's
// name and the index it should show.
void TestLoadSettings::pagesAfterLoad_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<Pages>("pages");
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<int>("shows");
    const Pages nfce{true, false, true, true, true, true};
    const Pages sat{false, true, true, true, true, true};
    QTest::newRow("NFCE_SAT 0") << "NFCE_SAT = 0" << nfce << "rg_sat" << 0;
    QTest::newRow("NFCE_SAT NULL") << "NFCE_SAT = NULL" << nfce << "rg_sat" << 0;
    QTest::newRow("NFCE_SAT 1") << "NFCE_SAT = 1" << sat << "rg_sat" << 1;
    // Stored values above 1 select the second item: 6 shows 1 and selects the SAT pages.
    QTest::newRow("NFCE_SAT 6") << "NFCE_SAT = 6" << sat << "rg_sat" << 1;
    // With no selection the mode rule still gives the SAT pages, while -1 for the tables and fuel
    // switches keeps their pages.
    QTest::newRow("NFCE_SAT -1") << "NFCE_SAT = -1" << sat << "rg_sat" << -1;
    QTest::newRow("HABILITA_MESA 0") << "HABILITA_MESA = 0" << nfce << "rg_mesa" << 0;
    QTest::newRow("HABILITA_MESA NULL") << "HABILITA_MESA = NULL" << nfce << "rg_mesa" << 0;
    // For the tables and fuel switches, index 1 withdraws their page (3 and 4), and 0 keeps it.
    QTest::newRow("HABILITA_MESA 1") << "HABILITA_MESA = 1" << Pages{true, false, true, false, true, true}
                                     << "rg_mesa" << 1;
    QTest::newRow("HABILITA_MESA 3") << "HABILITA_MESA = 3" << Pages{true, false, true, false, true, true}
                                     << "rg_mesa" << 1;
    QTest::newRow("HABILITA_MESA -1") << "HABILITA_MESA = -1" << nfce << "rg_mesa" << -1;
    QTest::newRow("HAB_POSTO 0") << "HAB_POSTO = 0" << nfce << "rg_posto" << 0;
    QTest::newRow("HAB_POSTO NULL") << "HAB_POSTO = NULL" << nfce << "rg_posto" << 0;
    QTest::newRow("HAB_POSTO 1") << "HAB_POSTO = 1" << Pages{true, false, true, true, false, true}
                                 << "rg_posto" << 1;
    QTest::newRow("HAB_POSTO 2") << "HAB_POSTO = 2" << Pages{true, false, true, true, false, true}
                                 << "rg_posto" << 1;
    QTest::newRow("HAB_POSTO -1") << "HAB_POSTO = -1" << nfce << "rg_posto" << -1;
}

void TestLoadSettings::pagesAfterLoad()
{
    QFETCH(QString, update);
    QFETCH(Pages, pages);
    QFETCH(QString, switchName);
    QFETCH(int, shows);
    // Each row gets its own copy of the sample database, so one row's update never reaches another
    // row or m_db.
    const QString db = SettingsDb::create("set_load_pages", "update parametros set " + update + ";");
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(availability(*form->PG), pages);
    QCOMPARE(form->findChild<TRadioGroup*>(switchName)->itemIndex(), shows);
    QCOMPARE(form->PG->currentIndex(), 5);
}

// A rule runs when loading changes its switch: on the first load each switch
// moves from no selection; a reload over unchanged switches runs none.
void TestLoadSettings::rulesRunOnlyWhenSwitchesChange()
{
    // makeWindow builds the window without loading it, so RuleRuns can wrap the handlers before
    // the first load.
    auto form = SettingsDb::makeWindow(m_db);
    RuleRuns runs(*form);
    // pickFirebird performs the first load, as the counts that follow show.
    SettingsDb::pickFirebird(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    // rg_mesa, rg_posto, rg_fechamento, rg_sat, the price limit: the fuel-station
    // rule runs twice, once for each of its two switches.
    QCOMPARE(runs.all(), (QList<int>{1, 1, 1, 1, 1}));

    runs.reset();
    // Loading values equal to those already shown runs no rule, so the rules follow changes and
    // not every assignment.
    load(*form);
    QCOMPARE(form->completedLoads(), 2);
    QCOMPARE(runs.all(), (QList<int>{0, 0, 0, 0, 0}));

    // A switch the technician changed without saving is set back, and its rule
    // runs (here from the user's click and again from the reload).
    form->rg_mesa->button(1)->click();
    QVERIFY(!form->PG->isPageAvailable(3));
    runs.reset();
    load(*form);
    // The reload sets rg_mesa back from 1 to 0, so only the tables rule runs, and only once.
    QCOMPARE(runs.all(), (QList<int>{1, 0, 0, 0, 0}));
    QVERIFY(form->PG->isPageAvailable(3));
    QCOMPARE(form->rg_mesa->itemIndex(), 0);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
}

// The SQL Server database answers at start; the technician is on the NFC-e page
// and picks "Firebird", whose database works in SAT mode without tables: the
// SAT page is offered before the page on view is withdrawn, so the SAT page
// takes its tab's place and comes into view; the flag lists
// show exactly the second database's flags.
void TestLoadSettings::modeSwitchReloadsFromOtherDatabase()
{
    // The first database, with every discount flag set, three payment flags and issuer code 1.
    const QString sqlServer =
        SettingsDb::create("set_load_sqlserver",
                           "update parametros set DESC_ACRES = '1111', EMAIL_OP = '1', FORMAS_PGTO = '111', "
                           "NFCE_NUMERO = '1', ID_EMITENTE = 1;");
    // The second database: NULL discounts, SAT mode, tables switched on, and payment method code 1
    // removed, leaving two methods.
    const QString firebird = SettingsDb::create(
        "set_load_firebird", "update parametros set DESC_ACRES = NULL, EMAIL_OP = '0', FORMAS_PGTO = '01', "
                             "NFCE_NUMERO = '2', NFCE_SAT = 1, HABILITA_MESA = 1;"
                             "delete from formas where codigo = 1;");
    DriverLog log;
    // The second default profile's named instance, checked to contain a backslash before it is
    // used.
    log.answeringSqlServer = store::defaultProfiles().namedInstance.value(1).second;
    QVERIFY(log.answeringSqlServer.contains(u'\\'));
    log.standInPath = sqlServer;
    TForm1Setup setup;
    setup.drivers = recordingDrivers(log);
    // The profiles lead to the second database when "Firebird" is picked.
    setup.profiles = FirebirdTestDb::chainTo(firebird);
    TForm1 form(setup);
    form.show();
    // The first load uses connection mode 0 and shows the first database's values.
    load(form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form.rg_modo_conexao->itemIndex(), 0);
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("1"));
    QCOMPARE(SettingsDb::controlState(form, "DESC_ACRES"), QStringLiteral("1111"));
    QCOMPARE(SettingsDb::controlState(form, "FORMAS_PGTO"), QStringLiteral("111"));
    // Issuer code 1 shows this name.
    QCOMPARE(form.edit_emitente->text(), QStringLiteral("Matriz - Centro"));

    // Page 0 is on view, and the second database's NFCE_SAT 1 will withdraw it.
    form.PG->setCurrentIndex(0);
    form.rg_modo_conexao->button(1)->click();

    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form.rg_modo_conexao->itemIndex(), 1);
    QCOMPARE(form.NFCeNumero->text(), QStringLiteral("2"));
    // NFCE_SAT 1 swaps pages 0 and 1, and HABILITA_MESA 1 withdraws page 3.
    QCOMPARE(availability(*form.PG), (Pages{false, true, true, false, true, true}));
    QCOMPARE(form.PG->currentIndex(), 1);
    QCOMPARE(form.PG->tabText(form.PG->currentIndex()), QStringLiteral("Parametros SAT"));
    // The flags are replaced whole: NULL shows four zeros, not the earlier "1111".
    QCOMPARE(SettingsDb::controlState(form, "DESC_ACRES"), QStringLiteral("0000"));
    QCOMPARE(SettingsDb::controlState(form, "EMAIL_OP"), QStringLiteral("0"));
    // The payment list is rebuilt from the second database's formas table, so "Cartão Crédito" is
    // gone.
    QCOMPARE(form.chklstformas->items(), (QStringList{"Dinheiro", "Cheque"}));
    QCOMPARE(SettingsDb::controlState(form, "FORMAS_PGTO"), QStringLiteral("01"));
    // The second database keeps the sample row's issuer code 2.
    QCOMPARE(form.edit_emitente->text(), QStringLiteral("Filial Jardim São Paulo"));

    // Reloading the same database leaves the tabs and the page on view as they are.
    form.PG->setCurrentIndex(4);
    // The availability and page 4 checked next show the reload leaves the tabs alone.
    load(form);
    QCOMPARE(availability(*form.PG), (Pages{false, true, true, false, true, true}));
    QCOMPARE(form.PG->currentIndex(), 4);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
}

// filled lists the columns that show sample values, untouched lists those matching a window that
// was never loaded, and formasReplaced says whether the payment list was rebuilt.
void TestLoadSettings::failureStopsAtFailingStep_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("untouched");
    QTest::addColumn<bool>("formasReplaced");
    // Columns read before WEB are filled; WEB and every column after it keep the layout's state.
    QTest::newRow("WEB missing") << "alter table parametros drop WEB;"
                                 << "QBuscaPara: Field 'WEB' not found."
                                 << QStringList{"NFCE_NUMERO", "HABILITA_MESA", "PERGUNTA_DELIVERY",
                                                "TEXTO_RODAPE"}
                                 << QStringList{"WEB",      "PERGUNTA_Placa", "HAB_POSTO",   "IMP_FECHAMENTO",
                                                "NFCE_SAT", "SAT_AC",         "DESC_ACRES",  "FORMAS_PGTO",
                                                "EMAIL_OP", "EMAIL_ENDREC",   "LIMITE_PRECO"}
                                 << false;
    // Changing the column to text lets '3 s' through the database; it then fails when read as an
    // integer.
    QTest::newRow("time-out holds no number")
        << "alter table parametros alter BALANCA_TIMEOUT type varchar(12); commit;"
           "update parametros set BALANCA_TIMEOUT = '3 s';"
        << "'3 s' is not a valid integer value."
        << QStringList{"BALANCA_PORTA", "GAVETA_PORTA", "ID_EMITENTE"}
        << QStringList{"BALANCA_TIMEOUT", "IMPRESSORA_PORTA", "NFCE_SAT", "LIMITE_PRECO"} << false;
    // The error names the query query; nothing is expected to be filled.
    QTest::newRow("payment methods without their name")
        << "alter table formas drop FORMA_PGTO;"
        << "query: Field 'forma_pgto' not found." << QStringList{}
        << QStringList{"NFCE_NUMERO", "NFCE_SAT", "FORMAS_PGTO"} << false;
    // The error text is not compared, but there must still be exactly one error box.
    QTest::newRow("no payment methods table") << "drop table formas;"
                                              << "" << QStringList{} << QStringList{"NFCE_NUMERO"} << false;
    // Every column before the price limit is filled and the payment list has already been rebuilt.
    QTest::newRow("last column, the price limit, missing")
        << "alter table parametros drop LIMITE_PRECO;"
        << "QBuscaPara: Field 'LIMITE_PRECO' not found."
        << QStringList{"NFCE_NUMERO", "NFCE_SAT", "DESC_ACRES", "FORMAS_PGTO", "EMAIL_OP", "EMAIL_ENDREC"}
        << QStringList{"LIMITE_PRECO"} << true;
}

// Controls before the failing step show the database's values; the rest keep
// the layout's; one error box; the issuer is not looked up.
void TestLoadSettings::failureStopsAtFailingStep()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, untouched);
    QFETCH(bool, formasReplaced);
    const QString db = SettingsDb::create("set_load_fail", sql);

    // Built on the same database but never loaded, so it shows the layout's state for each
    // control.
    auto layoutOnly = SettingsDb::makeWindow(db);
    auto form = SettingsDb::openWindow(db);

    QCOMPARE(m_dialogs->errors().size(), 1);
    if (!error.isEmpty())
        QCOMPARE(m_dialogs->errors().first(), error);
    // A load that stops on an error is not counted.
    QCOMPARE(form->completedLoads(), 0);
    for (const QString& name : filled)
        QCOMPARE(name + " = " + SettingsDb::controlState(*form, name),
                 name + " = " + sampleShown().value(name));
    for (const QString& name : untouched)
        QCOMPARE(name + " = " + SettingsDb::controlState(*form, name),
                 name + " = " + SettingsDb::controlState(*layoutOnly, name));
    // The payment list counts as replaced when its items differ from the unloaded window's.
    QCOMPARE(form->chklstformas->items() != layoutOnly->chklstformas->items(), formasReplaced);
    // The issuer is not looked up, so the name stays empty.
    QCOMPARE(form->edit_emitente->text(), QString());
    // The operating-mode pages were set from the stored NFCE_SAT before anything failed.
    QVERIFY(!form->PG->isPageAvailable(1));
}

// Generates main(), which runs the slots in declaration order.
QTEST_MAIN(TestLoadSettings)
#include "tst_load_settings.moc"
