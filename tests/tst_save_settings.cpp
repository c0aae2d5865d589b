// "&Salvar" against real Firebird databases: what each column is written back as,
// the insert into an empty table, and each failure, after which the database is
// as it was and the window keeps what the technician typed.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/SettingsCatalogue.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingDrivers.h"
#include "support/ScriptedAppTest.h"
#include "support/SettingsDb.h"

#include <QtTest>

using SettingsDb::kNull;
using SettingsDb::Row;

Q_DECLARE_METATYPE(SettingsDb::Texts)

class TestSaveSettings : public ScriptedAppTest
{
    Q_OBJECT
private slots:

    void roundTripWritesWhatTheRulesSay_data();
    void roundTripWritesWhatTheRulesSay();
    void storedValueSavedBack_data();
    void storedValueSavedBack();
    void emptyTableGetsOneRow();
    void failuresComeInWriteOrder();
    void textLongerThanItsColumn();
    void missingColumnAtSave();
    void databaseRefusesThePost();
    void sqlServerModeUsesItsDialect();

private:
    static void save(TForm1& form) { form.BtnOk1->click(); }
    bool terminated() const { return m_app->terminated(); }
};

void TestSaveSettings::roundTripWritesWhatTheRulesSay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<SettingsDb::Texts>("texts");
    QTest::newRow("VARCHAR and BLOB texts") << "set_save_roundtrip" << SettingsDb::Texts::Varying;
    // The server pads each text with blanks; they are not read back, so the
    // stored module type still finds its item and the speed is a number.
    QTest::newRow("every text CHAR(n)") << "set_save_roundtrip_char" << SettingsDb::Texts::Fixed;
}

// Loaded and saved untouched: the switches out of range come back normalised,
// the codes in the items' letter case, the memo with CR LF, the spin numbers
// within their range; every other column, those the editor does not know
// included, byte for byte as it was.
void TestSaveSettings::roundTripWritesWhatTheRulesSay()
{
    QFETCH(QString, name);
    QFETCH(SettingsDb::Texts, texts);
    const QString db = SettingsDb::create(name, QString(), true, texts);
    const Row before = SettingsDb::onlyRow(db);
    const QMap<QString, QString> changed = {
        {"NFCE_GERAR_XML", "1"},                                        // 7
        {"NFCE_IMPRIMIR_DANFE", "-1"},                                  // -3
        {"NFCE_UF", "SP"},                                              // sp
        {"IMPRESSORA_MODELO", "EPSON"},                                 // epson
        {"MODULO_TIPO", "Murvanto"},                                    // murvanto
        {"COD_CAIXA", "1"},                                             // 0
        {"BALANCA_NDIGITOS", "999"},                                    // 1000
        {"AUTORIZA_FECHAMENTO", "1"},                                   // 5, an unchecked box
        {"TIPODANFENFCE", "4"},                                         // 9
        {"FORMAS_PGTO", "110"},                                         // 11, three payment methods
        {"TEXTO_RODAPE", "Obrigado pela preferência\r\nVolte sempre!"}, // LF
    };

    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    QCOMPARE(form->qr_config->sql(), QStringLiteral("Select first 1 * from parametros"));

    const Row after = SettingsDb::onlyRow(db);
    QCOMPARE(after.keys(), before.keys());
    QCOMPARE(after.size(), 94); // the 91 columns of the record, the key and two more
    for (const QString& column : before.keys())
        QCOMPARE(column + " = " + after[column], column + " = " + changed.value(column, before[column]));
    for (const QString& column : changed.keys())
        QVERIFY2(before[column] != changed[column], qPrintable(column));
}

void TestSaveSettings::storedValueSavedBack_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("saved");
    QTest::newRow("unknown state code") << "NFCE_UF = 'EX'"
                                        << "NFCE_UF"
                                        << "EX";
    QTest::newRow("empty state code") << "NFCE_UF = ''"
                                      << "NFCE_UF"
                                      << "";
    QTest::newRow("NULL state code") << "NFCE_UF = NULL"
                                     << "NFCE_UF"
                                     << "";
    QTest::newRow("unknown printer model") << "IMPRESSORA_MODELO = 'Zebra ZD220'"
                                           << "IMPRESSORA_MODELO"
                                           << "Zebra ZD220";
    QTest::newRow("combo index past the last") << "BALANCA_MODELO = 20"
                                               << "BALANCA_MODELO"
                                               << "-1";
    QTest::newRow("yes/no 1") << "WEB = 1"
                              << "WEB"
                              << "1";
    QTest::newRow("inverted check 1") << "CADASTRA_CHEQUE = 1"
                                      << "CADASTRA_CHEQUE"
                                      << "1";
    QTest::newRow("inverted check -4") << "CADASTRA_CHEQUE = -4"
                                       << "CADASTRA_CHEQUE"
                                       << "1";
    QTest::newRow("spin 0") << "QTD_VIAS_FECHAMENTO = 0"
                            << "QTD_VIAS_FECHAMENTO"
                            << "1";
    QTest::newRow("spin 1000") << "QTD_VIAS_FECHAMENTO = 1000"
                               << "QTD_VIAS_FECHAMENTO"
                               << "999";
    QTest::newRow("discounts 1") << "DESC_ACRES = '1'"
                                 << "DESC_ACRES"
                                 << "1000";
    QTest::newRow("discounts NULL") << "DESC_ACRES = NULL"
                                    << "DESC_ACRES"
                                    << "0000";
    QTest::newRow("payment flags beyond the list") << "FORMAS_PGTO = '0011'"
                                                   << "FORMAS_PGTO"
                                                   << "001";
    QTest::newRow("e-mail flags empty") << "EMAIL_OP = ''"
                                        << "EMAIL_OP"
                                        << "0";
    QTest::newRow("price limit -5") << "LIMITE_PRECO = -5"
                                    << "LIMITE_PRECO"
                                    << "-1";
    QTest::newRow("price limit 0") << "LIMITE_PRECO = 0"
                                   << "LIMITE_PRECO"
                                   << "0";
    QTest::newRow("price limit NULL") << "LIMITE_PRECO = NULL"
                                      << "LIMITE_PRECO" << SettingsDb::kNull;
    QTest::newRow("footer with CR") << "TEXTO_RODAPE = 'Linha 1' || ASCII_CHAR(13) || 'Linha 2'"
                                    << "TEXTO_RODAPE"
                                    << "Linha 1\r\nLinha 2";
    QTest::newRow("footer ending in a break") << "TEXTO_RODAPE = 'Linha 1' || ASCII_CHAR(10)"
                                              << "TEXTO_RODAPE"
                                              << "Linha 1\r\n";
    QTest::newRow("time-out NULL") << "BALANCA_TIMEOUT = NULL"
                                   << "BALANCA_TIMEOUT"
                                   << "0";
    QTest::newRow("speed with blanks and sign") << "BALANCA_VELOCIDADE = '  +19200'"
                                                << "BALANCA_VELOCIDADE"
                                                << "19200";
    QTest::newRow("tables NULL") << "QT_MESA = NULL"
                                 << "QT_MESA" << SettingsDb::kNull;
    QTest::newRow("issuer code NULL") << "ID_EMITENTE = NULL"
                                      << "ID_EMITENTE" << SettingsDb::kNull;
    QTest::newRow("text with blanks around") << "NFCE_CFOP_PADRAO_VENDA = ' 5405 '"
                                             << "NFCE_CFOP_PADRAO_VENDA"
                                             << " 5405 ";
}

// From the stored value, through the control, back into the column.
void TestSaveSettings::storedValueSavedBack()
{
    QFETCH(QString, update);
    QFETCH(QString, column);
    QFETCH(QString, saved);
    static const QString db = SettingsDb::create("set_save_values");
    FirebirdTestDb::run(db, "update parametros set ID_EMITENTE = 2; update parametros set " + update + ";");
    auto form = SettingsDb::openWindow(db);
    // An empty issuer code cannot be compared with the integer codes: an error
    // box at the end of loading, which leaves the settings savable.
    QCOMPARE(m_dialogs->errors().size(), column == "ID_EMITENTE" ? 1 : 0);
    m_dialogs->boxes.clear();
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    QCOMPARE(SettingsDb::onlyRow(db)[column], saved);
}

// Nothing to load: the window's defaults, made savable by the technician, go
// into a new row; the columns the editor does not know take the defaults.
void TestSaveSettings::emptyTableGetsOneRow()
{
    const QString db = SettingsDb::create("set_save_empty", QString(), false);
    auto form = SettingsDb::openWindow(db);
    // The empty issuer code cannot be compared with the integer codes; every
    // setting is loaded all the same.
    QCOMPARE(m_dialogs->errors().size(), 1);
    m_dialogs->boxes.clear();

    form->EdtBalVel->setText("9600");
    form->edtnumcopias->setText("1");
    form->rgModuloTipo->setItemIndex(0);
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());

    const Row row = SettingsDb::onlyRow(db);
    QCOMPARE(row.size(), 94);
    QVERIFY(row["ID"] != kNull);
    QCOMPARE(row["OBSERVACAO"], QStringLiteral("valor do banco"));
    QCOMPARE(row["ULTIMA_SINCRONIA"], kNull);
    int written = 0;
    for (const store::Column& column : store::catalogue()) {
        const QString name = QString::fromLatin1(column.saveName).toUpper();
        QString expected;
        switch (column.encoding) {
        case store::Encoding::Text:
        case store::Encoding::MemoText:
            // An empty text; into an integer column it is a NULL.
            expected = name == "QT_MESA" || name == "ID_EMITENTE" ? kNull : QString();
            break;
        case store::Encoding::YesNo:
        case store::Encoding::ItemIndex:
        case store::Encoding::InvertedCheck:
            expected = "0";
            break;
        case store::Encoding::SpinNumber:
            expected = "1";
            break;
        case store::Encoding::TextLookup:
            expected = name == "MODULO_TIPO" ? "Duvoruzuv" : "";
            break;
        case store::Encoding::NumberText:
            expected = "0";
            break;
        case store::Encoding::NumberAsText:
            expected = name == "BALANCA_VELOCIDADE" ? "9600" : "1";
            break;
        case store::Encoding::FlagString:
            expected = name == "DESC_ACRES" ? "0000" : name == "EMAIL_OP" ? "0" : "";
            break;
        case store::Encoding::PriceLimit:
            expected = kNull; // the empty input of a checked box, into an integer column
            break;
        }
        QCOMPARE(name + " = " + row.value(name, "<missing>"), name + " = " + expected);
        ++written;
    }
    QCOMPARE(written, 91);
}

// The number texts and the module type fail in the order they are written;
// each failure leaves the database untouched and the window as it was, and
// the next "&Salvar" starts over.
void TestSaveSettings::failuresComeInWriteOrder()
{
    const QString db = SettingsDb::create("set_save_order");
    const Row before = SettingsDb::onlyRow(db);
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());

    form->NFCeNumero->setText("000124");
    form->edtBalTime->setText("x");
    form->EdtBalVel->clear();
    form->edtnumcopias->clear();
    form->rgModuloTipo->setItemIndex(-1);
    form->edit_qt_mesa->setText("dez");
    form->chklstformas->setChecked(0, false);
    form->chklstformas->setChecked(1, true);
    form->chklstformas->setChecked(2, false);

    // Each box names the control and its page next to the column; the save
    // brings that page up and puts the focus on the control.
    struct Step
    {
        QString message;
        QWidget* control;
        QWidget* page;
        std::function<void()> fix;
    };
    const QString place = QStringLiteral("\n\nCampo \"%1\" na página \"%2\", coluna %3.");
    const QList<Step> steps = {
        {"'x' is not a valid integer value." + place.arg("TimeOut", "PDV", "BALANCA_TIMEOUT"),
         form->edtBalTime, form->sTabSheet2, [&] { form->edtBalTime->setText("2500"); }},
        {"'' is not a valid integer value." + place.arg("Velocidade", "PDV", "BALANCA_VELOCIDADE"),
         form->EdtBalVel, form->sTabSheet2, [&] { form->EdtBalVel->setText(" +4800"); }},
        {"'dez' is not a valid integer value for field 'QT_MESA'" +
             place.arg("Qt de Mesas", "Comandas / Mesas", "QT_MESA"),
         form->edit_qt_mesa, form->sTabSheet4, [&] { form->edit_qt_mesa->setText("10"); }},
        {"List index out of bounds (-1)" + place.arg("Tipo de Módulo", "Configurações", "MODULO_TIPO"),
         form->rgModuloTipo, form->sTabSheet3, [&] { form->rgModuloTipo->setItemIndex(0); }},
        {"'' is not a valid integer value." + place.arg("Num. Cópias", "PDV", "DANFE_COPIAS"),
         form->edtnumcopias, form->sTabSheet2, [&] { form->edtnumcopias->setText("3"); }},
    };
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    for (const Step& step : steps) {
        form->PG->setCurrentWidget(form->sTabSheet1);
        m_dialogs->boxes.clear();
        save(*form);
        QCOMPARE(m_dialogs->errors(), QStringList{step.message});
        QVERIFY(!terminated());
        QCOMPARE(SettingsDb::onlyRow(db), before);
        QCOMPARE(form->NFCeNumero->text(), QStringLiteral("000124"));
        QCOMPARE(form->PG->currentWidget(), step.page);
        QTRY_VERIFY2(QApplication::focusWidget() == step.control ||
                         step.control->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(step.control->objectName()));
        step.fix();
    }
    m_dialogs->boxes.clear();
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());

    const Row after = SettingsDb::onlyRow(db);
    QCOMPARE(after["NFCE_NUMERO"], QStringLiteral("000124"));
    QCOMPARE(after["BALANCA_TIMEOUT"], QStringLiteral("2500"));
    QCOMPARE(after["BALANCA_VELOCIDADE"], QStringLiteral("4800"));
    QCOMPARE(after["QT_MESA"], QStringLiteral("10"));
    QCOMPARE(after["MODULO_TIPO"], QStringLiteral("Duvoruzuv"));
    QCOMPARE(after["DANFE_COPIAS"], QStringLiteral("3"));
    QCOMPARE(after["FORMAS_PGTO"], QStringLiteral("010"));
}

// A text that does not fit its column stops the save before anything is sent,
// naming the column, its limit and the text's length (the server would only
// say "string right truncation" with two bare numbers). After shortening it,
// "&Salvar" writes the row.
void TestSaveSettings::textLongerThanItsColumn()
{
    const QString db = SettingsDb::create("set_save_length");
    const Row before = SettingsDb::onlyRow(db);
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());

    form->NFCeNumero->setText("000124");
    form->CBUF->setEditText("São Paulo");
    save(*form);
    QCOMPARE(
        m_dialogs->errors(),
        QStringList{"O texto do campo 'NFCE_UF' tem 9 caracteres, mas o campo aceita no máximo 4; nada foi "
                    "gravado.\n\nCampo \"Selecione a UF de Destino\" na página \"Parâmetros NFCe\", coluna "
                    "NFCE_UF."});
    QVERIFY(!terminated());
    QCOMPARE(SettingsDb::onlyRow(db), before);
    QCOMPARE(form->CBUF->currentText(), QStringLiteral("São Paulo"));

    m_dialogs->boxes.clear();
    form->CBUF->setEditText("SP");
    save(*form);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(terminated());
    const Row after = SettingsDb::onlyRow(db);
    QCOMPARE(after["NFCE_UF"], QStringLiteral("SP"));
    QCOMPARE(after["NFCE_NUMERO"], QStringLiteral("000124"));
}

// A column dropped after the window was loaded: the first write naming it fails.
void TestSaveSettings::missingColumnAtSave()
{
    const QString db = SettingsDb::create("set_save_missing");
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    FirebirdTestDb::run(db, "alter table parametros drop HAB_POSTO;");
    const Row before = SettingsDb::onlyRow(db);

    save(*form);
    QCOMPARE(m_dialogs->errors(), QStringList{"qr_config: Field 'HAB_POSTO' not found."});
    QVERIFY(!terminated());
    QCOMPARE(SettingsDb::onlyRow(db), before);
}

// The database refuses the row at post: its own message; nothing is written, and
// "&Cancelar" then ends the program without writing.
void TestSaveSettings::databaseRefusesThePost()
{
    const QString db = SettingsDb::create(
        "set_save_check",
        "alter table parametros add constraint CK_PARAMETROS_CAIXA check (COD_CAIXA < 500);");
    auto form = SettingsDb::openWindow(db);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    const Row before = SettingsDb::onlyRow(db);

    form->seNumCaixa->setValue(600);
    form->NFCeNumero->setText("000125");
    save(*form);
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().contains("CK_PARAMETROS_CAIXA"),
             qPrintable(m_dialogs->errors().first()));
    QVERIFY(!terminated());
    QCOMPARE(SettingsDb::onlyRow(db), before);
    QCOMPARE(form->seNumCaixa->value(), 600);
    QVERIFY(form->qr_config->isEditing());

    form->BtnCanelar1->click();
    QVERIFY(terminated());
    form.reset();
    QCOMPARE(SettingsDb::onlyRow(db), before);
}

// In SQL Server mode the row is read with "top"; a Firebird database standing in
// for the SQL Server does not know it, which shows the statement was sent.
void TestSaveSettings::sqlServerModeUsesItsDialect()
{
    const QString db = SettingsDb::create("set_save_dialect");
    const Row before = SettingsDb::onlyRow(db);
    DriverLog log;
    log.answeringSqlServer = store::defaultProfiles().namedInstance.value(1).second;
    log.standInPath = db;
    TForm1Setup setup;
    setup.drivers = recordingDrivers(log);
    setup.profiles = FirebirdTestDb::chainTo(db);
    TForm1 form(setup);
    pdv::Application::guard([&] { form.FormShow(); });
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QCOMPARE(form.rg_modo_conexao->itemIndex(), 0);

    save(form);
    QCOMPARE(form.qr_config->sql(), QStringLiteral("Select top 1 * from parametros"));
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY(!terminated());
    QCOMPARE(SettingsDb::onlyRow(db), before);
}

QTEST_MAIN(TestSaveSettings)
#include "tst_save_settings.moc"
