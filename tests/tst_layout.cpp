// The window as the technician first sees it, before any setting is loaded:
// every control with its kind, container, caption or label, items, initial value
// and geometry, read from a table kept here, so that a missing, misnamed,
// misplaced or mis-wired control fails; then fonts, colours, input limits and
// the order the Tab key takes through each page.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>
#include <memory>

namespace {

// Types each character as a key press carrying that text, accented ones too.
void type(QWidget* input, const QString& text)
{
    // Each character goes as a key press and release with key code 0 and the character as its
    // text, so characters with no key of their own, such as Ç, still reach the input, whose limits
    // and case rules then act on them as on real typing.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(input, &press);
        QApplication::sendEvent(input, &release);
    }
}

// Sim and Não are the default items of a radio group in controls_data.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

QStringList yesNo()
{
    return {kSim, kNao};
}

} // namespace

// All slots share one window, created and shown once in initTestCase; slots run in declaration
// order, so window() still sees the focus the window got on being shown, and slots that change the
// window put back what they changed.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void window();
    void bottomPanel();
    void pages();

    void controls_data();
    void controls();
    void textInputsAreTheHighlightedKinds();
    void labelsAreNotLinked();
    void speedButtons();
    void fonts();

    void typing_data();
    void typing();
    void inputColours_data();
    void inputColours();
    void checkLists();
    void centredMemo();

    void tabOrder_data();
    void tabOrder();

private:
    // Maps the focused widget to the control whose name tabOrder lists.
    QWidget* owner(QWidget* focused) const;

    // The application holds a reference to m_dialogs, which is declared first and so outlives
    // m_app; cleanupTestCase destroys the window, then the application.
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
};

void TestLayout::initTestCase()
{
    // The application exists before the window is created.
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    TForm1Setup setup;
    setup.profiles = {};
    m_form = std::make_unique<TForm1>(setup);
    // Shown once for all: the offscreen platform does not activate a window
    // shown a second time.
    m_form->show();
    // Activation is awaited so that focus and key events reach the window.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestLayout::cleanupTestCase()
{
    m_form.reset();
    m_app.reset();
}

void TestLayout::window()
{
    TForm1& f = *m_form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Velmora - NFCe"));
    // Size, minimum and maximum are equal, so the window cannot be resized.
    QCOMPARE(f.size(), QSize(994, 628));
    QCOMPARE(f.minimumSize(), QSize(994, 628));
    QCOMPARE(f.maximumSize(), QSize(994, 628));
    // None of these hints may be set: no system menu, minimise, maximise or close button.
    QVERIFY(!(f.windowFlags() &
              (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)));
    // The window's font, 13 pixels, which Panel2 and its controls keep.
    QCOMPARE(f.font().pixelSize(), 13);
    QCOMPARE(f.font().family(), QStringLiteral("Verdana"));

    QCOMPARE(f.PG->objectName(), QStringLiteral("PG"));
    QCOMPARE(f.PG->parentWidget(), &f);
    // PG takes the top 579 pixels; Panel2 has the remaining 49, down to 628.
    QCOMPARE(f.PG->geometry(), QRect(0, 0, 994, 579));
    QCOMPARE(f.PG->font().pixelSize(), 15);
    // The window opens on index 5, which pages() shows is sTabSheet3.
    QCOMPARE(f.PG->currentIndex(), 5);

    // Shown, the window has the keyboard focus on the page control.
    QVERIFY(f.PG->hasFocus());
    for (int page = 0; page < 6; ++page)
        QVERIFY(f.PG->isPageAvailable(page));

    // Enter and Escape press neither button, wherever the focus is.
    f.PG->setCurrentIndex(5);
    // edit_server is on page 5, chosen on the line above.
    f.edit_server->setFocus();
    QTRY_VERIFY(f.edit_server->hasFocus());
    // Counts clicks on any of the three buttons; a key that pressed one would raise it above 0.
    int saves = 0;
    QObject::connect(f.BtnOk1, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(f.BtnCanelar1, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(f.BtnConferir, &QPushButton::clicked, [&] { ++saves; });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(f.edit_server, key);
    QCOMPARE(saves, 0);
    // Escape must not end the application either.
    QVERIFY(!m_app->terminated());
    // Besides the keys having no effect, none of the three buttons is default or auto-default.
    QVERIFY(!f.BtnOk1->isDefault() && !f.BtnOk1->autoDefault());
    QVERIFY(!f.BtnCanelar1->isDefault() && !f.BtnCanelar1->autoDefault());
    QVERIFY(!f.BtnConferir->isDefault() && !f.BtnConferir->autoDefault());
    // The focus goes back to PG, where it was on showing.
    f.PG->setFocus();
    QTRY_VERIFY(f.PG->hasFocus());
}

void TestLayout::bottomPanel()
{
    const TForm1& f = *m_form;
    QCOMPARE(f.Panel2->parentWidget(), &f);
    // Panel2 starts at y 579, where PG ends, and with height 49 reaches the window's bottom at
    // 628.
    QCOMPARE(f.Panel2->geometry(), QRect(0, 579, 994, 49));
    QVERIFY(f.Panel2->autoFillBackground());
    QCOMPARE(f.Panel2->palette().color(QPalette::Window), QColor(243, 249, 254));
    QCOMPARE(f.Panel2->frameShape(), QFrame::Panel);
    QCOMPARE(f.Panel2->frameShadow(), QFrame::Sunken);
    QCOMPARE(f.Panel2->lineWidth(), 1);
    // A sunken panel frame one pixel wide, both as set and as drawn.
    QCOMPARE(f.Panel2->frameWidth(), 1);
    // The panel keeps the window's font.
    QCOMPARE(f.Panel2->font().pixelSize(), 13);
    QCOMPARE(f.rg_modo_conexao->font().pixelSize(), 13);
}

void TestLayout::pages()
{
    const TForm1& f = *m_form;
    // The tab order differs from the sheets' numbers: tab 1 is sTabSheet6 and tab 5 is sTabSheet3;
    // the first caption starts with a blank.
    const QList<QPair<QWidget*, QString>> pages{
        {f.sTabSheet1, QStringLiteral(" Parâmetros NFCe")},
        {f.sTabSheet6, QStringLiteral("Parametros SAT")},
        {f.sTabSheet2, QStringLiteral("PDV")},
        {f.sTabSheet4, QStringLiteral("Comandas / Mesas")},
        {f.sTabSheet5, QStringLiteral("Posto")},
        {f.sTabSheet3, QStringLiteral("Configurações")},
    };
    const QStringList names{"sTabSheet1", "sTabSheet6", "sTabSheet2",
                            "sTabSheet4", "sTabSheet5", "sTabSheet3"};
    QCOMPARE(f.PG->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.PG->widget(i), pages[i].first);
        QCOMPARE(f.PG->tabText(i), pages[i].second);
        // Each page's object name is checked too, since the parent column of controls_data names
        // the sheets.
        QCOMPARE(pages[i].first->objectName(), names[i]);
    }
}

// Columns: the field, its name, its class, its container, its caption (group
// boxes, radio groups, check boxes, buttons) or the text of its label (inputs),
// the label's position, its geometry, its items, the selected item, its text or
// value.
void TestLayout::controls_data()
{
    // The rows hold the live window's fields, so a field left null fails in controls() rather than
    // here; each row's tag is the control's object name, which controls() reads back from the tag.
    const TForm1& f = *m_form;
    QTest::addColumn<QWidget*>("field");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("labelAt");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");

    // (-1, -1) marks a control with no label of its own.
    const QPoint none(-1, -1);
    // Fills every column; items default to none, index to -1, nothing chosen, and value to empty
    // text.
    auto row = [&](QWidget* field, const char* name, const char* kind, const char* parent,
                   const QString& text, QPoint labelAt, QRect geometry, const QStringList& items = {},
                   int index = -1, const QString& value = {}) {
        QTest::newRow(name) << field << QString::fromUtf8(kind) << QString::fromUtf8(parent) << text
                            << labelAt << geometry << items << index << value;
    };
    // An edit's text column is its label's text, and value its initial text.
    auto edit = [&](QWidget* field, const char* name, const char* parent, const QString& label,
                    QPoint labelAt, QRect geometry, const QString& value = {}) {
        row(field, name, "TEdit", parent, label, labelAt, geometry, {}, -1, value);
    };
    // Radio groups default to Sim and Não with nothing selected; their title goes in the text
    // column and they have no label.
    auto radio = [&](QWidget* field, const char* name, const char* parent, const QString& title,
                     QRect geometry, const QStringList& items = yesNo(), int index = -1) {
        row(field, name, "TRadioGroup", parent, title, none, geometry, items, index);
    };
    auto group = [&](QWidget* field, const char* name, const char* parent, const QString& title,
                     QRect geometry) { row(field, name, "QGroupBox", parent, title, none, geometry); };
    auto check = [&](QWidget* field, const char* name, const char* parent, const QString& text,
                     QRect geometry) { row(field, name, "TCheckBox", parent, text, none, geometry); };
    // A speed button has neither caption nor label.
    auto speed = [&](QWidget* field, const char* name, const char* parent, QRect geometry) {
        row(field, name, "QToolButton", parent, {}, none, geometry);
    };

    // Bottom panel.
    row(f.BtnOk1, "BtnOk1", "QPushButton", "Panel2", "&Salvar", none, {793, 1, 100, 47});
    row(f.BtnCanelar1, "BtnCanelar1", "QPushButton", "Panel2", "&Cancelar", none, {893, 1, 100, 47});
    row(f.BtnConferir, "BtnConferir", "QPushButton", "Panel2", "Con&ferir", none, {693, 1, 100, 47});
    // Index 0: Mysql/MSSQL is selected before any setting is loaded.
    radio(f.rg_modo_conexao, "rg_modo_conexao", "Panel2", "Modo de Conexão", {13, 6, 265, 39},
          {"Mysql/MSSQL", "Firebird"}, 0);

    // Page 0.
    edit(f.NFCeNumero, "NFCeNumero", "sTabSheet1", "Número ID", {9, 16}, {9, 37, 82, 26});
    edit(f.NFCeSerie, "NFCeSerie", "sTabSheet1", "Série", {113, 16}, {113, 37, 41, 26});
    radio(f.NFCeAmbiente, "NFCeAmbiente", "sTabSheet1", "Ambiente de Destino", {473, 206, 273, 41},
          {"Produção", "Homologação"}, 0);
    group(f.GroupBox20, "GroupBox20", "sTabSheet1", " Locais dos Arquivos :", {9, 75, 432, 320});
    edit(f.NFCeCancelados, "NFCeCancelados", "GroupBox20", "Pasta XMLs Canceladas", {15, 26},
         {16, 46, 353, 26});
    // Each folder button stands right of its 353-pixel input: 16 + 353 = 369, then a gap to 382.
    speed(f.SpeedButton1, "SpeedButton1", "GroupBox20", {382, 46, 23, 26});
    edit(f.NFCeContigencias, "NFCeContigencias", "GroupBox20", "Pasta XMLs Contingências", {15, 73},
         {15, 93, 353, 26});
    speed(f.SpeedButton2, "SpeedButton2", "GroupBox20", {382, 93, 23, 26});
    edit(f.NFCeTransmitidos, "NFCeTransmitidos", "GroupBox20", "Pasta XMLs Transmitidas", {15, 120},
         {15, 140, 353, 26});
    speed(f.SpeedButton3, "SpeedButton3", "GroupBox20", {382, 140, 23, 26});
    edit(f.NFCeValidadas, "NFCeValidadas", "GroupBox20", "Pasta XMLs Validadas", {15, 167},
         {15, 187, 353, 26});
    speed(f.SpeedButton4, "SpeedButton4", "GroupBox20", {382, 187, 23, 26});
    edit(f.NFCePDF, "NFCePDF", "GroupBox20", "Pasta Arquivos PDF", {15, 214}, {15, 235, 353, 26});
    speed(f.SpeedButton5, "SpeedButton5", "GroupBox20", {382, 235, 23, 26});
    edit(f.XMLComprovante, "XMLComprovante", "GroupBox20", "Pasta XMLs Comprovante", {16, 262},
         {16, 283, 353, 26});
    speed(f.SpeedButton8, "SpeedButton8", "GroupBox20", {383, 283, 23, 26});
    edit(f.edtIDtoken, "edtIDtoken", "sTabSheet1", "ID Token :", {9, 407}, {9, 427, 265, 26});
    edit(f.edtToken, "edtToken", "sTabSheet1", "Token :", {9, 463}, {9, 487, 432, 26});
    edit(f.edtNumeroSerieCertificado, "edtNumeroSerieCertificado", "sTabSheet1", "Número de Série", {167, 16},
         {167, 37, 247, 26});
    speed(f.sSpeedButton1, "sSpeedButton1", "sTabSheet1", {418, 37, 23, 26});
    edit(f.edtPathSalvar, "edtPathSalvar", "sTabSheet1", "Salvar arquivos de envio e respotas", {474, 16},
         {474, 40, 273, 26});
    edit(f.edtCFOPPadrao, "edtCFOPPadrao", "sTabSheet1", "CFOP Padrão :", {320, 407}, {320, 427, 121, 26});
    radio(f.rgFormaEmissao, "rgFormaEmissao", "sTabSheet1", "Forma de Emissão", {474, 158, 273, 42},
          {"Normal", "Contingência"}, 0);
    radio(f.rgTipoDanfe, "rgTipoDanfe", "sTabSheet1", "Tipo de DANFCe(Movido pra Outros 2)",
          {474, 487, 273, 42}, {"Resumido", "Completo"}, 0);
    radio(f.rgGerarXML, "rgGerarXML", "sTabSheet1", "Gerar XML,Validar e Assinar", {473, 251, 273, 42},
          yesNo(), 0);
    radio(f.rgImprimirDANFE, "rgImprimirDANFE", "sTabSheet1", "Imprimir Danfe", {473, 65, 274, 42}, yesNo(),
          0);
    // No UF is selected, index -1, yet the combo's text is "CBUF".
    row(f.CBUF, "CBUF", "TComboBox", "sTabSheet1", "Selecione a UF de Destino", {473, 346},
        {473, 366, 273, 26},
        {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
         "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"},
        -1, "CBUF");
    radio(f.rgPDF, "rgPDF", "sTabSheet1", "Gerar PDF", {473, 298, 273, 42}, yesNo(), 0);
    radio(f.rgPreviewDanfe, "rgPreviewDanfe", "sTabSheet1", "Preview Danfe", {474, 112, 273, 42}, yesNo(), 0);

    // Page 1.
    edit(f.edit_cod_ativ, "edit_cod_ativ", "sTabSheet6", "Codigo de Ativação:", {17, 24}, {17, 45, 151, 26});
    row(f.mmo_sat_ac, "mmo_sat_ac", "TMemo", "sTabSheet6", "Assinatura AC:", {17, 88}, {17, 112, 336, 89});

    // Page 2.
    group(f.GroupBox2, "GroupBox2", "sTabSheet2", "Caixa ", {3, 13, 201, 51});
    // This label stands left of its spin box on the same row, at x 16 against 82.
    row(f.seNumCaixa, "seNumCaixa", "TSpinEdit", "GroupBox2", "Número", {16, 20}, {82, 17, 64, 28}, {}, -1,
        "1");
    group(f.GroupBox3, "GroupBox3", "sTabSheet2", "Impresssora", {210, 13, 185, 192});
    row(f.cbTipoImpressora, "cbTipoImpressora", "TComboBox", "GroupBox3", "Tipo", {16, 21}, {16, 45, 145, 26},
        {"Sem Impressora", "Não Fiscal"}, -1, "Sem Impressora");
    edit(f.edtImpPort, "edtImpPort", "GroupBox3", "Porta ou Nome", {16, 77}, {16, 101, 145, 26});
    row(f.cbImpressora, "cbImpressora", "TComboBox", "GroupBox3", "Modelo", {16, 133}, {16, 157, 145, 26},
        {"BEMATECH", "DARUMA", "EPSON", "ELGIN", "SWEDA"}, 0, "BEMATECH");
    group(f.GroupBox4, "GroupBox4", "sTabSheet2", "Gaveta", {210, 211, 185, 143});
    row(f.cbTipoGaveta, "cbTipoGaveta", "TComboBox", "GroupBox4", "Tipo", {24, 25}, {24, 49, 145, 26},
        {"Sem Gaveta", "Gaveta ImpNãoFiscal"}, 0, "Sem Gaveta");
    edit(f.edtgavport, "edtgavport", "GroupBox4", "Porta", {24, 77}, {24, 101, 145, 26});
    group(f.GroupBox5, "GroupBox5", "sTabSheet2", "Balança Checkout", {401, 118, 183, 275});
    // The text "Nenhuma" is not among the items, whose first is "Nenhum", so no item is selected.
    row(f.cbTipoBalancaCheck, "cbTipoBalancaCheck", "TComboBox", "GroupBox5", "Tipo", {16, 21},
        {16, 45, 153, 26},
        {"Nenhum",  "Filizola", "Toledo",   "Toledo2090", "Toledo2180", "Urano",   "LucasTec",
         "Magna",   "Digitron", "Magellan", "UranoPOP",   "Lider",      "Rinnert", "Muller",
         "Saturno", "AFTS",     "Generica", "Libratek",   "Micheletti", "Alfa"},
        -1, "Nenhuma");
    edit(f.edtBalPort, "edtBalPort", "GroupBox5", "Porta / Velocidade", {16, 73}, {16, 97, 65, 26});
    edit(f.edtBalTime, "edtBalTime", "GroupBox5", "TimeOut", {16, 127}, {16, 151, 153, 26});
    row(f.seDigitos, "seDigitos", "TSpinEdit", "GroupBox5", "Dígitos", {16, 183}, {16, 204, 64, 28}, {}, -1,
        "1");
    // Under the label of edtBalPort: it has none of its own.
    edit(f.EdtBalVel, "EdtBalVel", "GroupBox5", {}, none, {87, 97, 82, 26});
    check(f.chkbalaca_puxa_peso, "chkbalaca_puxa_peso", "GroupBox5", "Puxar Automático", {16, 246, 153, 17});
    radio(f.rgACaixaLogin, "rgACaixaLogin", "sTabSheet2", "Login ao Abrir", {3, 129, 201, 53});
    group(f.GroupBox6, "GroupBox6", "sTabSheet2", "Autorização por Senha", {592, 13, 201, 127});
    check(f.cbCanItem, "cbCanItem", "GroupBox6", "Cancelar Item", {16, 24, 153, 17});
    check(f.cbCanCupom, "cbCanCupom", "GroupBox6", "Cancelar Cupom", {16, 47, 153, 17});
    check(f.cbDarDescAsc, "cbDarDescAsc", "GroupBox6", "Desconto/Acrescimo", {16, 70, 182, 17});
    check(f.cbSenhaFechamento, "cbSenhaFechamento", "GroupBox6", "Fechamento de Caixa", {16, 93, 182, 17});
    group(f.GroupBox7, "GroupBox7", "sTabSheet2", "Cadastros Extras", {401, 13, 185, 99});
    check(f.cbCadCheque, "cbCadCheque", "GroupBox7", "Cadastrar Cheque", {16, 24, 153, 17});
    check(f.cbCadCred, "cbCadCred", "GroupBox7", "Cadastrar Crediário", {16, 47, 165, 17});
    check(f.cbVendedor, "cbVendedor", "GroupBox7", "Identificar Vendedor", {16, 70, 165, 17});
    radio(f.rgImgProduto, "rgImgProduto", "sTabSheet2", "Habilita Img Produto", {3, 188, 201, 53});
    edit(f.edtImgProduto, "edtImgProduto", "sTabSheet2", "Caminho Img Produtos", {214, 490},
         {210, 510, 361, 26});
    speed(f.SpeedButton6, "SpeedButton6", "sTabSheet2", {577, 510, 23, 26});
    group(f.GroupBox8, "GroupBox8", "sTabSheet2", "Limitadores", {210, 360, 185, 59});
    // The name holds ç; newRow gets it as UTF-8 and controls() decodes the tag with fromUtf8, so
    // the two names match.
    check(f.CkLimitaPreço, "CkLimitaPreço", "GroupBox8", "Preço R$", {16, 24, 89, 25});
    // No label; the check box to its left, ending at 16 + 89 = 105, stands before it at 111.
    edit(f.edtlimpreco, "edtlimpreco", "GroupBox8", {}, none, {111, 23, 66, 26}, "0");
    radio(f.rgCasaDecimal, "rgCasaDecimal", "sTabSheet2", "2 Casas Decimais", {3, 247, 201, 53});
    radio(f.rgPreVenda, "rgPreVenda", "sTabSheet2", "PreVenda", {3, 483, 201, 53});
    radio(f.rgTef, "rgTef", "sTabSheet2", "Usa TEF", {3, 424, 201, 53});
    group(f.grp2, "grp2", "sTabSheet2", "Num. Cópias", {210, 425, 185, 53});
    edit(f.edtnumcopias, "edtnumcopias", "grp2", {}, none, {3, 20, 177, 26}, "0");
    group(f.grp3, "grp3", "sTabSheet2", "Alt. Hab.", {401, 399, 185, 99});
    // A check list has items but no index, and no label.
    row(f.chklstdescacre, "chklstdescacre", "TCheckListBox", "grp3", {}, none, {2, 20, 181, 77},
        {"Desconto - %", "Desconto - R$", "Acréscimo - %", "Acréscimo - R$"});
    radio(f.rgtouch, "rgtouch", "sTabSheet2", "Habilita TOUCH", {3, 70, 201, 53});
    radio(f.rgSangria, "rgSangria", "sTabSheet2", "2 Vias Sangria", {3, 306, 201, 53});
    radio(f.rgmostra_estq_venda, "rgmostra_estq_venda", "sTabSheet2", "Mostrar Estoque Venda",
          {5, 365, 199, 53});
    radio(f.rg_nfce_email, "rg_nfce_email", "sTabSheet2", "NFCE por E-Mail", {594, 146, 199, 53});
    radio(f.rg_est, "rg_est", "sTabSheet2", "Estoque Min por E-mail", {594, 201, 199, 53});
    radio(f.rg_desliga, "rg_desliga", "sTabSheet2", "Solicitar Desligamento", {594, 260, 199, 53});
    radio(f.rg_imp_produto, "rg_imp_produto", "sTabSheet2", "Imprimir Itens Vendidos", {594, 319, 199, 53});

    // Page 3.
    radio(f.rg_touch_mesa, "rg_touch_mesa", "sTabSheet4", "Habilitar Touch Mesa", {0, 3, 183, 53});
    radio(f.rg_imp_coz, "rg_imp_coz", "sTabSheet4", "Impressora Cozinha", {0, 62, 183, 53});
    // x -2: the group starts slightly left of its page's edge.
    group(f.grp_imp_coz, "grp_imp_coz", "sTabSheet4", "Impresssora", {-2, 121, 185, 88});
    edit(f.edtImpCozinhaPort, "edtImpCozinhaPort", "grp_imp_coz", "Caminho Impressora", {13, 21},
         {3, 45, 179, 26});
    group(f.gp_qt_mesa, "gp_qt_mesa", "sTabSheet4", "Qt de Mesas", {-2, 215, 185, 74});
    edit(f.edit_qt_mesa, "edit_qt_mesa", "gp_qt_mesa", {}, none, {3, 29, 179, 26}, "1");

    // Page 4.
    radio(f.rg_placa, "rg_placa", "sTabSheet5", "Solicitar Placa", {8, 11, 183, 53});
    group(f.grp9, "grp9", "sTabSheet5", "Caminho Para BD Automação", {197, 11, 284, 53});
    edit(f.edit_host_posto, "edit_host_posto", "grp9", "Servidor", {8, 24}, {88, 21, 177, 26});
    radio(f.rg_enc, "rg_enc", "sTabSheet5", "Imprimir Encerrantes", {9, 70, 183, 53});

    // Page 5.
    radio(f.rgModuloe, "rgModuloe", "sTabSheet3", "Modulo Externo", {3, 104, 183, 53});
    radio(f.rgmsgproduto, "rgmsgproduto", "sTabSheet3", "Mensagem de produto", {192, 347, 183, 53});
    radio(f.rgperguntaimpressao, "rgperguntaimpressao", "sTabSheet3", "Pergunta Impressão",
          {3, 303, 183, 53});
    radio(f.rgsolicitacodcupom, "rgsolicitacodcupom", "sTabSheet3", "Solicitar Cod Cupom",
          {192, 288, 183, 53});
    // Five items, which controls() expects in one column, with nothing selected.
    radio(f.rgDanfeImpressora, "rgDanfeImpressora", "sTabSheet3", "Tipo de Danfe", {381, 104, 148, 108},
          {"Padrão", "TM-T20", "48mm", "EH", "Resumido"});
    radio(f.rgModuloTipo, "rgModuloTipo", "sTabSheet3", "Tipo de Módulo", {3, 163, 183, 75},
          {"Duvoruzuv", "Murvanto"});
    radio(f.rgtiporz, "rgtiporz", "sTabSheet3", "Tipo de Fechamento", {192, 455, 183, 88},
          {"Normal", "Simples", "S/Visualização", "C/Conferencia"});
    radio(f.rgblockestoque, "rgblockestoque", "sTabSheet3", "Bloquear Estoque Negativo", {192, 229, 183, 53});
    group(f.GroupBox11, "GroupBox11", "sTabSheet3", "Vias de Fechamento", {192, 163, 183, 60});
    // A spin box with no label, inside GroupBox11.
    row(f.seViasFechamento, "seViasFechamento", "TSpinEdit", "GroupBox11", {}, none, {9, 21, 165, 28}, {}, -1,
        "1");
    radio(f.rgFechamento_agrupado, "rgFechamento_agrupado", "sTabSheet3", "Fechamento Agrupado",
          {192, 104, 183, 53});
    radio(f.rgLogo, "rgLogo", "sTabSheet3", "Habilita Logomarca", {192, 406, 183, 53});
    radio(f.rg_pergunta_nfce, "rg_pergunta_nfce", "sTabSheet3", "Perguntar NFCE", {3, 362, 183, 53});
    group(f.grp1, "grp1", "sTabSheet3", "Formas Pgt Hab.", {383, 218, 148, 151});
    row(f.chklstformas, "chklstformas", "TCheckListBox", "grp1", {}, none, {2, 20, 144, 129},
        {"Dinheiro", "Cheque", "Cartão Crédito", "Cartão Débito", "Crediário", "Convenio", "TEF"});
    radio(f.rgAtiva_n_fiscal, "rgAtiva_n_fiscal", "sTabSheet3", "Não Fiscal", {3, 244, 183, 53});
    radio(f.rg_delivery, "rg_delivery", "sTabSheet3", "Delivery", {3, 421, 183, 53});
    group(f.grp4, "grp4", "sTabSheet3", "Base de Dados Retaguarda ", {0, 3, 959, 82});
    row(f.btnTestarCon, "btnTestarCon", "QPushButton", "grp4", "Testar", none, {415, 48, 86, 26});
    edit(f.edit_server, "edit_server", "grp4", "Servidor", {8, 24}, {8, 48, 121, 26});
    edit(f.edit_caminho, "edit_caminho", "grp4", "Caminho da Base Servidor", {135, 24}, {135, 48, 274, 26});
    group(f.grp5, "grp5", "sTabSheet3", "Emitente", {689, 104, 270, 146});
    edit(f.edit_ID_Emitente, "edit_ID_Emitente", "grp5", "ID Emitente:", {11, 23}, {11, 47, 145, 26});
    edit(f.edit_emitente, "edit_emitente", "grp5", "Emitente:", {12, 79}, {11, 103, 246, 26});
    group(f.grp6, "grp6", "sTabSheet3", "Texto no Rodapé da Nota:", {689, 256, 270, 106});
    row(f.mmoTextoRodape, "mmoTextoRodape", "TMemo", "grp6", {}, none, {2, 20, 266, 84});
    group(f.grp7, "grp7", "sTabSheet3", "E-mail ", {535, 480, 398, 56});
    edit(f.edit_recemail, "edit_recemail", "grp7", {}, none, {3, 22, 382, 26});
    group(f.grp8, "grp8", "sTabSheet3", "Enviar pore e-mail", {383, 373, 148, 52});
    // 258 pixels wide inside a 148-pixel group; checkLists checks that it overflows.
    row(f.chklstconfigemail, "chklstconfigemail", "TCheckListBox", "grp8", {}, none, {2, 20, 258, 22},
        {"Fechamento"});
    edit(f.edit_logo, "edit_logo", "sTabSheet3", "Caminho Logomarca", {535, 424}, {535, 448, 369, 26});
    speed(f.btn1, "btn1", "sTabSheet3", {910, 448, 23, 26});
    radio(f.rg_mesa, "rg_mesa", "sTabSheet3", "Comandas / Mesas ", {3, 480, 183, 53});
    radio(f.rgweb, "rgweb", "sTabSheet3", "WEB", {381, 490, 148, 53});
    radio(f.rg_posto, "rg_posto", "sTabSheet3", "Posto", {381, 431, 148, 53});
    radio(f.rg_fechamento, "rg_fechamento", "sTabSheet3", "Imp Fechamento", {535, 104, 148, 53});
    // Only two items, NFCE and SAT, with nothing selected.
    radio(f.rg_sat, "rg_sat", "sTabSheet3", "Modo Operação", {535, 163, 148, 53}, {"NFCE", "SAT"});
}

void TestLayout::controls()
{
    QFETCH(QWidget*, field);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QPoint, labelAt);
    QFETCH(QRect, geometry);
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(QString, value);
    // The data tag is the expected object name.
    const QString name = QString::fromUtf8(QTest::currentDataTag());

    QVERIFY2(field, "the window's field is not set");
    QCOMPARE(field->objectName(), name);
    // The name must be unique in the window, since labels and tab order find controls by name.
    QCOMPARE(m_form->findChildren<QWidget*>(name).size(), 1);
    // The exact class name is compared, so a subclass or a base class of the expected kind fails.
    QCOMPARE(QString::fromLatin1(field->metaObject()->className()), kind);
    QVERIFY(field->parentWidget());
    QCOMPARE(field->parentWidget()->objectName(), parent);
    QCOMPARE(field->geometry(), geometry);
    // Every listed control has an accessible name.
    QVERIFY2(!field->accessibleName().isEmpty(), "no accessible name");

    // The label belongs to the input's container; only the first input of a
    // shared label has it under its name.
    auto* label = m_form->findChild<QLabel*>(QStringLiteral("lbl_") + name);
    if (labelAt == QPoint(-1, -1)) {
        QVERIFY2(!label, "a label where there is none");
    } else {
        QVERIFY2(label, "no label");
        QCOMPARE(label->text(), text);
        QCOMPARE(label->parentWidget(), field->parentWidget());
        QCOMPARE(label->pos(), labelAt);
        // Visible relative to its parent, which holds whether or not its page is on view.
        QVERIFY(label->isVisibleTo(label->parentWidget()));
    }

    if (auto* radio = qobject_cast<TRadioGroup*>(field)) {
        QCOMPARE(radio->title(), text);
        QCOMPARE(radio->items(), items);
        QCOMPARE(radio->itemIndex(), index);
        // Exactly the button at index is checked; with index -1 none is.
        for (int i = 0; i < radio->count(); ++i)
            QCOMPARE(radio->button(i)->isChecked(), i == index);
        // Three groups lay out their items in one column, all others in two.
        const int columns =
            (name == "rgDanfeImpressora" || name == "rgModuloTipo" || name == "rgtiporz") ? 1 : 2;
        QCOMPARE(radio->columns(), columns);
        // Only the switches with a rule of their own have a handler.
        static const QStringList bound{"rg_modo_conexao", "rg_sat", "rg_mesa", "rg_posto", "rg_fechamento"};
        // Of all radio groups, only these five have an onClick.
        QCOMPARE(bool(radio->onClick), bound.contains(name));
    } else if (auto* group = qobject_cast<QGroupBox*>(field)) {
        QCOMPARE(group->title(), text);
    } else if (auto* check = qobject_cast<TCheckBox*>(field)) {
        // Check boxes start unchecked.
        QCOMPARE(check->text(), text);
        QVERIFY(!check->isChecked());
        // Among the check boxes, only CkLimitaPreço has an onClick.
        QCOMPARE(bool(check->onClick), check == m_form->CkLimitaPreço);
    } else if (auto* button = qobject_cast<QPushButton*>(field)) {
        QCOMPARE(button->text(), text);
    } else if (auto* edit = qobject_cast<TEdit*>(field)) {
        QCOMPARE(edit->text(), value);
        // Among the edits, only edit_ID_Emitente has an onExit.
        QCOMPARE(bool(edit->onExit), edit == m_form->edit_ID_Emitente);
    } else if (auto* combo = qobject_cast<TComboBox*>(field)) {
        // Every combo box is editable, which lets its text differ from every item, as with CBUF.
        QVERIFY(combo->isEditable());
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        QCOMPARE(texts, items);
        QCOMPARE(combo->currentIndex(), index);
        // The text is compared apart from the index, since with index -1 it may still be
        // non-empty.
        QCOMPARE(combo->currentText(), value);
    } else if (auto* memo = qobject_cast<TMemo*>(field)) {
        QCOMPARE(memo->text(), value);
    } else if (auto* spin = qobject_cast<TSpinEdit*>(field)) {
        // Every spin box runs from 1 to 999.
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 999);
        QCOMPARE(spin->text(), value);
    } else if (auto* list = qobject_cast<TCheckListBox*>(field)) {
        // A check list's items match and none starts checked.
        QCOMPARE(list->items(), items);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(!list->isChecked(i));
    } else if (auto* speed = qobject_cast<QToolButton*>(field)) {
        // Speed buttons show a 16 by 16 icon and take no focus, so Tab passes them by.
        QCOMPARE(speed->iconSize(), QSize(16, 16));
        QVERIFY(!speed->icon().isNull());
        QCOMPARE(speed->focusPolicy(), Qt::NoFocus);
    }
}

// Every edit, combo box and memo of the window is one of the highlighted
// inputs: 31 edits, 5 combo boxes, 2 memos, and no plain Qt input besides them.
void TestLayout::textInputsAreTheHighlightedKinds()
{
    // The counts of the highlighted kinds: 31, 5 and 2.
    QCOMPARE(m_form->findChildren<TEdit*>().size(), 31);
    QCOMPARE(m_form->findChildren<TComboBox*>().size(), 5);
    QCOMPARE(m_form->findChildren<TMemo*>().size(), 2);
    // Any combo box must be a TComboBox; memos and line edits are held to the same rule below.
    for (QComboBox* combo : m_form->findChildren<QComboBox*>())
        QVERIFY2(qobject_cast<TComboBox*>(combo), qPrintable(combo->objectName()));
    for (QPlainTextEdit* memo : m_form->findChildren<QPlainTextEdit*>())
        QVERIFY2(qobject_cast<TMemo*>(memo), qPrintable(memo->objectName()));
    // Line edits inside combo and spin boxes are parts of those controls.
    for (QLineEdit* edit : m_form->findChildren<QLineEdit*>()) {
        // Combo and spin boxes own an inner line edit, which is not one of the window's edits.
        if (qobject_cast<QComboBox*>(edit->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        QVERIFY2(qobject_cast<TEdit*>(edit), qPrintable(edit->objectName()));
    }
    // Where any object carries Obrigatorio, it must be false.
    for (QObject* input : m_form->findChildren<QObject*>()) {
        const QVariant flag = input->property("Obrigatorio");
        if (flag.isValid())
            QCOMPARE(flag.toBool(), false);
    }
}

// Clicking a label does nothing: no label hands the focus to an input.
void TestLayout::labelsAreNotLinked()
{
    // The labels are those whose name starts with lbl_: 34 of them.
    const QList<QLabel*> labels = m_form->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lbl_")));
    QCOMPARE(labels.size(), 34);
    for (QLabel* label : labels) {
        // No buddy and no focus, so clicking a label or pressing its mnemonic moves the focus
        // nowhere.
        QVERIFY2(!label->buddy(), qPrintable(label->objectName()));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
}

// The folder and file buttons show one image, the certificate button another.
void TestLayout::speedButtons()
{
    const TForm1& f = *m_form;
    // Icons are compared as rendered 16 by 16 images, so equal pictures match even as different
    // icon objects.
    auto image = [](QToolButton* button) { return button->icon().pixmap(16, 16).toImage(); };
    const QImage magnifier = image(f.SpeedButton1);
    for (QToolButton* button : {f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.SpeedButton5,
                                f.SpeedButton6, f.SpeedButton8, f.btn1})
        QCOMPARE(image(button), magnifier);
    // The certificate button's image differs from the folder buttons'.
    QVERIFY(image(f.sSpeedButton1) != magnifier);
}

// Verdana 15 px on the pages, except rgTipoDanfe at the window's 13 px.
void TestLayout::fonts()
{
    const TForm1& f = *m_form;
    for (QWidget* page :
         {f.sTabSheet1, f.sTabSheet6, f.sTabSheet2, f.sTabSheet4, f.sTabSheet5, f.sTabSheet3}) {
        for (QWidget* control : page->findChildren<QWidget*>()) {
            // rgTipoDanfe and everything inside it stay at 13 pixels.
            if (control == f.rgTipoDanfe || f.rgTipoDanfe->isAncestorOf(control))
                QCOMPARE(control->font().pixelSize(), 13);
            else
                QVERIFY2(control->font().pixelSize() == 15, qPrintable(control->objectName()));
            // Every control on the pages is in Verdana.
            QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
        }
    }
    // Everything in Panel2 is at 13 pixels.
    for (QWidget* control : f.Panel2->findChildren<QWidget*>())
        QCOMPARE(control->font().pixelSize(), 13);
    QCOMPARE(f.PG->tabBar()->font().pixelSize(), 15);
}

// What typing into an edit gives: the limits of each edit shown by their effect.
void TestLayout::typing_data()
{
    const TForm1& f = *m_form;
    QTest::addColumn<QLineEdit*>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // 300 characters, past the 255 of the path inputs.
    const QString long300 = QString(300, u'x');
    // Upper-cased and cut at 3: "ab1c" shows "AB1".
    QTest::newRow("NFCeSerie: upper case, max 3") << static_cast<QLineEdit*>(f.NFCeSerie) << "ab1c"
                                                  << "AB1";
    // ç is upper-cased to Ç too, and the 13 characters are cut to 10.
    QTest::newRow("edtIDtoken: upper case, max 10")
        << static_cast<QLineEdit*>(f.edtIDtoken) << "abcdefçhijklm"
        << "ABCDEFÇHIJ";
    // 51 characters typed: the first 44 a's stay and the B is dropped; lower case is kept.
    QTest::newRow("edtToken: max 44, case kept")
        << static_cast<QLineEdit*>(f.edtToken) << QString(50, u'a') + "B" << QString(44, u'a');
    // The digits of "5a1-0.2x9" are 5, 1, 0, 2 and 9; the limit of 4 keeps 5102.
    QTest::newRow("edtCFOPPadrao: digits only, max 4")
        << static_cast<QLineEdit*>(f.edtCFOPPadrao) << "5a1-0.2x9"
        << "5102";
    QTest::newRow("EdtBalVel: digits only") << static_cast<QLineEdit*>(f.EdtBalVel) << "9600 bps"
                                            << "9600";
    QTest::newRow("edtnumcopias: digits only") << static_cast<QLineEdit*>(f.edtnumcopias) << "2x3"
                                               << "23";
    QTest::newRow("NFCeNumero: anything") << static_cast<QLineEdit*>(f.NFCeNumero) << "12 ab"
                                          << "12 ab";
    for (QLineEdit* path :
         {static_cast<QLineEdit*>(f.NFCeCancelados), static_cast<QLineEdit*>(f.NFCeContigencias),
          static_cast<QLineEdit*>(f.NFCeTransmitidos), static_cast<QLineEdit*>(f.NFCeValidadas),
          static_cast<QLineEdit*>(f.NFCePDF), static_cast<QLineEdit*>(f.XMLComprovante),
          static_cast<QLineEdit*>(f.edtPathSalvar), static_cast<QLineEdit*>(f.edtImgProduto)})
        QTest::newRow(qPrintable(path->objectName() + ": max 255")) << path << long300 << QString(255, u'x');
    // All 300 characters stay.
    QTest::newRow("edit_logo: no limit") << static_cast<QLineEdit*>(f.edit_logo) << long300 << long300;
    // Typing leaves the read-only name empty.
    QTest::newRow("edit_emitente: no typing") << static_cast<QLineEdit*>(f.edit_emitente) << "abc"
                                              << "";
}

void TestLayout::typing()
{
    QFETCH(QLineEdit*, input);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The text is kept and restored, so later slots still see the initial value.
    const QString before = input->text();
    // Cleared first, so shown holds only what the typing produced.
    input->clear();
    type(input, typed);
    QCOMPARE(input->text(), shown);
    input->setText(before);
}

// Each input's own colour (the one it takes back when the focus leaves it) and
// its text colour; the centred ones.
void TestLayout::inputColours_data()
{
    const TForm1& f = *m_form;
    QTest::addColumn<QWidget*>("input");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<bool>("blackText");
    QTest::addColumn<bool>("centred");

    const QColor silver(192, 192, 192), white(255, 255, 255);
    // The colour of an input with none of its own: the application's Base colour.
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    // Each row's tag is the input's name.
    auto row = [](QWidget* input, QColor base, bool black, bool centred) {
        QTest::newRow(qPrintable(input->objectName())) << input << base << black << centred;
    };
    // Silver with the default text colour, and centred.
    row(f.NFCeNumero, silver, false, true);
    row(f.NFCeSerie, silver, false, true);
    row(f.edtIDtoken, silver, false, false);
    row(f.edtToken, silver, false, false);
    row(f.edit_cod_ativ, silver, false, true);
    // White with black text, not centred.
    for (QWidget* input : {f.NFCeCancelados, f.NFCeContigencias, f.NFCeTransmitidos, f.NFCeValidadas,
                           f.NFCePDF, f.XMLComprovante, f.edtPathSalvar, f.edtCFOPPadrao, f.edtImgProduto})
        row(input, white, true, false);
    for (QWidget* input : std::initializer_list<QWidget*>{f.edtNumeroSerieCertificado,
                                                          f.edtImpPort,
                                                          f.edtgavport,
                                                          f.edtBalPort,
                                                          f.edtBalTime,
                                                          f.EdtBalVel,
                                                          f.edtlimpreco,
                                                          f.edtnumcopias,
                                                          f.edtImpCozinhaPort,
                                                          f.edit_qt_mesa,
                                                          f.edit_host_posto,
                                                          f.edit_server,
                                                          f.edit_caminho,
                                                          f.edit_ID_Emitente,
                                                          f.edit_emitente,
                                                          f.edit_recemail,
                                                          f.edit_logo,
                                                          f.CBUF,
                                                          f.cbTipoImpressora,
                                                          f.cbImpressora,
                                                          f.cbTipoGaveta,
                                                          f.cbTipoBalancaCheck,
                                                          f.mmo_sat_ac,
                                                          f.mmoTextoRodape})
        row(input, window, false, false);
}

void TestLayout::inputColours()
{
    QFETCH(QWidget*, input);
    QFETCH(QColor, base);
    QFETCH(bool, blackText);
    QFETCH(bool, centred);
    QCOMPARE(input->palette().color(QPalette::Active, QPalette::Base), base);
    const QColor text = input->palette().color(QPalette::Active, QPalette::Text);
    // blackText asks for black; otherwise the application's default text colour.
    QCOMPARE(text,
             blackText ? QColor(Qt::black) : QApplication::palette().color(QPalette::Active, QPalette::Text));
    // Centring is checked only for line edits; for combos and memos that column is unused.
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        QCOMPARE(bool(edit->alignment() & Qt::AlignHCenter), centred);
}

// No frame, 18-pixel items, also after loading replaces the items.
void TestLayout::checkLists()
{
    // All three check lists have no frame and 18-pixel rows.
    for (TCheckListBox* list : {m_form->chklstdescacre, m_form->chklstformas, m_form->chklstconfigemail}) {
        QCOMPARE(list->frameShape(), QFrame::NoFrame);
        QCOMPARE(list->frameWidth(), 0);
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->sizeHintForRow(i), 18);
    }
    TCheckListBox* formas = m_form->chklstformas;
    const QStringList before = formas->items();
    // Replacing the items keeps rows at 18 pixels.
    formas->setItems({"PIX", "Vale"});
    QCOMPARE(formas->sizeHintForRow(1), 18);
    // The original items are put back for later slots.
    formas->setItems(before);
    // chklstconfigemail is wider than its group, which cuts it off.
    QVERIFY(m_form->chklstconfigemail->geometry().right() > m_form->grp8->rect().right());
}

// The footer text is centred, also once the memo's text is replaced.
void TestLayout::centredMemo()
{
    TMemo* memo = m_form->mmoTextoRodape;
    // Text with CR LF replaces the memo's content.
    memo->setText("Obrigado\r\nVolte sempre");
    // The horizontal alignment must be centre alone.
    QCOMPARE(memo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Emptied again, so later slots see the initial text.
    memo->setText({});
    // The SAT memo is not centred.
    QVERIFY(!(m_form->mmo_sat_ac->document()->defaultTextOption().alignment() & Qt::AlignHCenter));
}

// The named control a focused widget belongs to (a radio group's item, a spin
// box's or combo box's own line edit, the page control's tab bar).
QWidget* TestLayout::owner(QWidget* focused) const
{
    // Walks up from the focused widget to the window and stops at PG or the first widget of a
    // named control kind, so a radio group's button or an inner line edit counts as its control.
    for (QWidget* w = focused; w && w != m_form.get(); w = w->parentWidget()) {
        if (w == m_form->PG || qobject_cast<TRadioGroup*>(w) || qobject_cast<TComboBox*>(w) ||
            qobject_cast<TSpinEdit*>(w) || qobject_cast<TEdit*>(w) || qobject_cast<TMemo*>(w) ||
            qobject_cast<TCheckBox*>(w) || qobject_cast<TCheckListBox*>(w) || qobject_cast<QPushButton*>(w))
            return w;
    }
    // Otherwise the focused widget itself is returned, the window included.
    return focused;
}

// From the page control, the Tab key goes through the page on view in the order
// of its rows (the controls of a group after the group's row), then through the
// bottom panel, and back to the page control. Hidden, disabled and skipped
// inputs are passed over.
void TestLayout::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("NFCe") << 0
                          << QStringList{"NFCeNumero",
                                         "NFCeSerie",
                                         "NFCeAmbiente",
                                         "NFCeCancelados",
                                         "NFCeContigencias",
                                         "NFCeTransmitidos",
                                         "NFCeValidadas",
                                         "NFCePDF",
                                         "XMLComprovante",
                                         "edtNumeroSerieCertificado",
                                         "edtPathSalvar",
                                         "edtCFOPPadrao",
                                         "rgFormaEmissao",
                                         "rgGerarXML",
                                         "rgImprimirDANFE",
                                         "CBUF",
                                         "rgPDF",
                                         "rgPreviewDanfe"};
    QTest::newRow("SAT") << 1 << QStringList{"edit_cod_ativ", "mmo_sat_ac"};
    QTest::newRow("PDV") << 2
                         << QStringList{"seNumCaixa",
                                        "cbTipoImpressora",
                                        "edtImpPort",
                                        "cbImpressora",
                                        "cbTipoGaveta",
                                        "edtgavport",
                                        "cbTipoBalancaCheck",
                                        "edtBalPort",
                                        "edtBalTime",
                                        "seDigitos",
                                        "EdtBalVel",
                                        "chkbalaca_puxa_peso",
                                        "rgACaixaLogin",
                                        "cbCanItem",
                                        "cbCanCupom",
                                        "cbDarDescAsc",
                                        "cbSenhaFechamento",
                                        "cbCadCheque",
                                        "cbCadCred",
                                        "cbVendedor",
                                        "rgImgProduto",
                                        "edtImgProduto",
                                        "CkLimitaPreço",
                                        "rgCasaDecimal",
                                        "rgPreVenda",
                                        "rgTef",
                                        "edtnumcopias",
                                        "chklstdescacre",
                                        "rgtouch",
                                        "rgSangria",
                                        "rgmostra_estq_venda",
                                        "rg_nfce_email",
                                        "rg_est",
                                        "rg_desliga",
                                        "rg_imp_produto"};
    QTest::newRow("Mesas") << 3 << QStringList{"rg_imp_coz", "edtImpCozinhaPort", "edit_qt_mesa"};
    QTest::newRow("Posto") << 4 << QStringList{"rg_placa", "edit_host_posto", "rg_enc"};
    QTest::newRow("Configurações") << 5
                                   << QStringList{"rgModuloe",
                                                  "rgmsgproduto",
                                                  "rgperguntaimpressao",
                                                  "rgsolicitacodcupom",
                                                  "rgDanfeImpressora",
                                                  "rgModuloTipo",
                                                  "rgtiporz",
                                                  "rgblockestoque",
                                                  "seViasFechamento",
                                                  "rgFechamento_agrupado",
                                                  "rgLogo",
                                                  "rg_pergunta_nfce",
                                                  "chklstformas",
                                                  "rgAtiva_n_fiscal",
                                                  "rg_delivery",
                                                  "btnTestarCon",
                                                  "edit_server",
                                                  "edit_caminho",
                                                  "edit_ID_Emitente",
                                                  "mmoTextoRodape",
                                                  "edit_recemail",
                                                  "chklstconfigemail",
                                                  "edit_logo",
                                                  "rg_mesa",
                                                  "rgweb",
                                                  "rg_posto",
                                                  "rg_fechamento",
                                                  "rg_sat"};
}

void TestLayout::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);
    // Every page's order ends with the bottom panel and then PG again.
    order << "BtnConferir"
          << "BtnOk1"
          << "BtnCanelar1"
          << "rg_modo_conexao"
          << "PG";

    TForm1& f = *m_form;
    // The page is chosen first, so Tab walks its controls.
    f.PG->setCurrentIndex(page);
    // Starting at PG, the first Tab goes to the page's first control.
    f.PG->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(f.PG->hasFocus());

    QStringList visited;
    // Presses stop once as many names as the order holds are visited, or after four presses per
    // entry: on page 0, 18 + 5 = 23 entries allow 92 presses, so a cycle that skips an expected
    // control ends instead of running on.
    for (int presses = 0; presses < 4 * order.size() && visited.size() < order.size(); ++presses) {
        // The key goes to whatever widget has the focus now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = owner(QApplication::focusWidget())->objectName();
        // Consecutive presses within one control, such as across a radio group's buttons, count
        // once.
        if (visited.isEmpty() || visited.last() != name)
            visited << name;
    }
    // Order and count must match exactly, the final PG included.
    QCOMPARE(visited, order);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
