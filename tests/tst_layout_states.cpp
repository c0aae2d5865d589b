// The window's edge cases before loading, tried as the technician would: the
// placeholder texts of the combo boxes, radio groups without a selection, spin
// edits clamping a typed number, inputs the Tab key skips, the issuer name that
// takes neither focus nor typing, the touch switch that cannot change, the
// hidden controls; and every handler reached from its control.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/NssTestStore.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

} // namespace

class TestLayoutStates : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void comboPlaceholders();
    void radioGroupsWithoutSelection();
    void spinEditsClamp_data();
    void spinEditsClamp();
    void tokenInputsSkippedByTabTakeClicks();
    void issuerNameTakesNoFocusNorTyping();
    void touchTablesCannotChange();
    void hiddenControls();

    void folderButtons_data();
    void folderButtons();
    void logoAndCertificateButtons();
    void switchesRunTheirRules();
    void closingFechamentoRunsThePostoRule();
    void priceLimitCheck();
    void modeSwitchReconnects();
    void issuerCodeExitLooksUp();
    void cancelEnds();
    void saveBeforeLoadingIsRefused();

private:
    void showPage(int page);

    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
};

void TestLayoutStates::init()
{
    m_dialogs.boxes.clear();
    m_dialogs.onSelectDirectory = nullptr;
    m_dialogs.onOpenFile = nullptr;
    m_dialogs.onSelectCertificate = nullptr;
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    TForm1Setup setup;
    setup.profiles = {};
    m_form = std::make_unique<TForm1>(setup);
}

void TestLayoutStates::cleanup()
{
    m_form.reset();
    m_app.reset();
}

void TestLayoutStates::showPage(int page)
{
    m_form->PG->setCurrentIndex(page);
    if (!m_form->isVisible()) {
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
}

// Texts shown with no item selected; "Nenhuma" is not one of the scale models.
void TestLayoutStates::comboPlaceholders()
{
    const TForm1& f = *m_form;
    QCOMPARE(f.CBUF->currentText(), QStringLiteral("CBUF"));
    QCOMPARE(f.CBUF->currentIndex(), -1);
    QCOMPARE(f.CBUF->findText(QStringLiteral("CBUF")), -1);
    QCOMPARE(f.cbTipoImpressora->currentText(), QStringLiteral("Sem Impressora"));
    QCOMPARE(f.cbTipoImpressora->currentIndex(), -1);
    QCOMPARE(f.cbTipoBalancaCheck->currentText(), QStringLiteral("Nenhuma"));
    QCOMPARE(f.cbTipoBalancaCheck->currentIndex(), -1);
    QCOMPARE(f.cbTipoBalancaCheck->findText(QStringLiteral("Nenhuma"), Qt::MatchExactly), -1);
    QCOMPARE(f.cbTipoBalancaCheck->itemText(0), QStringLiteral("Nenhum"));
    QCOMPARE(f.cbImpressora->currentIndex(), 0);
    QCOMPARE(f.cbTipoGaveta->currentIndex(), 0);
}

// Outside page 0 and the bottom panel no radio group has a selected item, and
// none of its buttons is checked.
void TestLayoutStates::radioGroupsWithoutSelection()
{
    const TForm1& f = *m_form;
    int withSelection = 0;
    for (TRadioGroup* group : f.findChildren<TRadioGroup*>()) {
        const bool selects = f.sTabSheet1->isAncestorOf(group) || f.Panel2->isAncestorOf(group);
        QVERIFY2((group->itemIndex() >= 0) == selects, qPrintable(group->objectName()));
        for (int i = 0; i < group->count(); ++i)
            QCOMPARE(group->button(i)->isChecked(), i == group->itemIndex());
        withSelection += selects;
    }
    QCOMPARE(withSelection, 8);
}

void TestLayoutStates::spinEditsClamp_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    for (const char* name : {"seNumCaixa", "seDigitos", "seViasFechamento"}) {
        const int page = QByteArray(name) == "seViasFechamento" ? 5 : 2;
        QTest::addRow("%s below", name) << page << name << "0" << 1;
        QTest::addRow("%s above", name) << page << name << "1500" << 999;
        QTest::addRow("%s inside", name) << page << name << "12" << 12;
    }
}

// Typed into the window's spin edits and left by the Tab key.
void TestLayoutStates::spinEditsClamp()
{
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, value);
    showPage(page);
    auto* spin = m_form->findChild<TSpinEdit*>(name);
    QVERIFY(spin);
    spin->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spin->hasFocus());
    spin->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(spin->text(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(!spin->hasFocus());
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), QString::number(value));
}

// Tab goes from the last folder input straight to the certificate serial; a
// click puts the focus (and the yellow) in either token input.
void TestLayoutStates::tokenInputsSkippedByTabTakeClicks()
{
    TForm1& f = *m_form;
    showPage(0);
    f.XMLComprovante->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.XMLComprovante->hasFocus());
    QTest::keyClick(f.XMLComprovante, Qt::Key_Tab);
    QTRY_VERIFY(f.edtNumeroSerieCertificado->hasFocus());
    QTest::keyClick(f.edtNumeroSerieCertificado, Qt::Key_Backtab);
    QTRY_VERIFY(f.XMLComprovante->hasFocus());

    for (TEdit* token : {f.edtIDtoken, f.edtToken}) {
        click(token);
        QTRY_VERIFY(token->hasFocus());
        QCOMPARE(token->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
        QTest::keyClicks(token, "ab");
        QVERIFY(token->text().endsWith(token == f.edtIDtoken ? "AB" : "ab"));
    }
}

// The issuer name shows text set by code, but clicks, Tab and typing never
// reach it, so it never turns yellow either.
void TestLayoutStates::issuerNameTakesNoFocusNorTyping()
{
    TForm1& f = *m_form;
    showPage(5);
    f.edit_emitente->setText(QStringLiteral("Loja Matriz"));
    f.edit_ID_Emitente->onExit = nullptr;
    f.edit_ID_Emitente->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.edit_ID_Emitente->hasFocus());

    click(f.edit_emitente);
    QVERIFY(!f.edit_emitente->hasFocus());
    QVERIFY(f.edit_ID_Emitente->hasFocus());
    QTest::keyClicks(f.edit_emitente, "x");
    QTest::keyClick(f.edit_ID_Emitente, Qt::Key_Tab);
    QTRY_VERIFY(f.mmoTextoRodape->hasFocus());
    QCOMPARE(f.edit_emitente->text(), QStringLiteral("Loja Matriz"));
    QVERIFY(f.edit_emitente->palette().color(QPalette::Active, QPalette::Base) != QColor(255, 255, 0));
    QVERIFY(f.edit_emitente->isVisibleTo(f.grp5));
}

// Its two items are there, clicks and keys change nothing; loading still sets it.
void TestLayoutStates::touchTablesCannotChange()
{
    TForm1& f = *m_form;
    showPage(3);
    TRadioGroup* touch = f.rg_touch_mesa;
    QCOMPARE(touch->items(), (QStringList{"Sim", "Não"}));
    QVERIFY(touch->button(0)->isVisible());
    for (int i = 0; i < 2; ++i) {
        click(touch->button(i));
        QTest::keyClick(touch->button(i), Qt::Key_Space);
    }
    QCOMPARE(touch->itemIndex(), -1);
    QVERIFY(!touch->button(0)->isChecked() && !touch->button(1)->isChecked());
    touch->setItemIndex(1);
    QCOMPARE(touch->itemIndex(), 1);
}

// Never seen, yet holding what loading and saving carry.
void TestLayoutStates::hiddenControls()
{
    TForm1& f = *m_form;
    showPage(0);
    QVERIFY(!f.rgTipoDanfe->isVisible());
    QVERIFY(!f.rgTipoDanfe->isEnabled());
    QCOMPARE(f.rgTipoDanfe->itemIndex(), 0);
    showPage(2);
    QVERIFY(!f.edtlimpreco->isVisible());
    QCOMPARE(f.edtlimpreco->text(), QStringLiteral("0"));
}

void TestLayoutStates::folderButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("page");
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "NFCeCancelados" << 0;
    QTest::newRow("SpeedButton2") << "SpeedButton2"
                                  << "NFCeContigencias" << 0;
    QTest::newRow("SpeedButton3") << "SpeedButton3"
                                  << "NFCeTransmitidos" << 0;
    QTest::newRow("SpeedButton4") << "SpeedButton4"
                                  << "NFCeValidadas" << 0;
    QTest::newRow("SpeedButton5") << "SpeedButton5"
                                  << "NFCePDF" << 0;
    QTest::newRow("SpeedButton6") << "SpeedButton6"
                                  << "edtImgProduto" << 2;
    QTest::newRow("SpeedButton8") << "SpeedButton8"
                                  << "XMLComprovante" << 0;
}

// Each folder button opens the folder picker for its own input, and only that
// input receives the folder chosen.
void TestLayoutStates::folderButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, input);
    QFETCH(int, page);
    showPage(page);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList starts;
    m_dialogs.onSelectDirectory = [&](const QString&, const QString& start) -> std::optional<QString> {
        starts << start;
        return folder.path();
    };
    auto* target = m_form->findChild<TEdit*>(input);
    target->setText(QStringLiteral("/onde/estava"));

    click(m_form->findChild<QToolButton*>(button));
    QCOMPARE(starts, QStringList{"/onde/estava"});
    QCOMPARE(target->text(), folder.path());
    for (TEdit* other : m_form->findChildren<TEdit*>())
        if (other != target)
            QVERIFY2(other->text() != folder.path(), qPrintable(other->objectName()));
    QVERIFY(m_dialogs.boxes.isEmpty());
}

void TestLayoutStates::logoAndCertificateButtons()
{
    TForm1& f = *m_form;
    showPage(5);
    m_dialogs.onOpenFile = [](const QString&) -> std::optional<QString> {
        return QStringLiteral("/tmp/logo.bmp");
    };
    click(f.btn1);
    QCOMPARE(f.edit_logo->text(), QStringLiteral("/tmp/logo.bmp"));

    // An empty personal store in a home of the test's own.
    NssTestStore store;
    QVERIFY(store.isValid());
    store.create();
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(store.home()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    showPage(0);
    QStringList asked;
    m_dialogs.onSelectCertificate = [&](const QString& title, const QString&,
                                        const QList<pdv::CertificateEntry>&) {
        asked << title;
        return -1;
    };
    click(f.sSpeedButton1);
    QCOMPARE(asked, QStringList{"Selecione um Certificado"});
    QVERIFY(m_dialogs.boxes.isEmpty());
}

// A click on an item of the operating mode and of the tables switch runs the
// page rules bound to them.
void TestLayoutStates::switchesRunTheirRules()
{
    TForm1& f = *m_form;
    showPage(5);
    click(f.rg_sat->button(1));
    QCOMPARE(f.rg_sat->itemIndex(), 1);
    QVERIFY(!f.PG->isPageAvailable(0));
    QVERIFY(f.PG->isPageAvailable(1));
    click(f.rg_sat->button(0));
    QVERIFY(f.PG->isPageAvailable(0));
    QVERIFY(!f.PG->isPageAvailable(1));

    click(f.rg_mesa->button(1));
    QVERIFY(!f.PG->isPageAvailable(3));
    click(f.rg_mesa->button(0));
    QVERIFY(f.PG->isPageAvailable(3));

    click(f.rg_posto->button(1));
    QVERIFY(!f.PG->isPageAvailable(4));
    click(f.rg_posto->button(0));
    QVERIFY(f.PG->isPageAvailable(4));
    QVERIFY(m_dialogs.boxes.isEmpty());
}

// "Imp Fechamento" runs the rule of "Posto", which reads "Posto"'s own choice.
void TestLayoutStates::closingFechamentoRunsThePostoRule()
{
    TForm1& f = *m_form;
    showPage(5);
    f.rg_posto->setItemIndex(1);
    QVERIFY(!f.PG->isPageAvailable(4));
    f.PG->setPageAvailable(4, true);
    click(f.rg_fechamento->button(0));
    QCOMPARE(f.rg_fechamento->itemIndex(), 0);
    QVERIFY(!f.PG->isPageAvailable(4));
}

void TestLayoutStates::priceLimitCheck()
{
    TForm1& f = *m_form;
    showPage(2);
    click(f.CkLimitaPreço);
    QVERIFY(f.CkLimitaPreço->isChecked());
    QVERIFY(f.edtlimpreco->isVisible());
    click(f.CkLimitaPreço);
    QVERIFY(!f.edtlimpreco->isVisible());
}

// Picking the other connection mode connects again; with nowhere to connect,
// the user sees one error box and the mode picked stays selected.
void TestLayoutStates::modeSwitchReconnects()
{
    TForm1& f = *m_form;
    showPage(5);
    click(f.rg_modo_conexao->button(1));
    QCOMPARE(m_dialogs.errors().size(), 1);
    QCOMPARE(f.rg_modo_conexao->itemIndex(), 1);
    click(f.rg_modo_conexao->button(1));
    QCOMPARE(m_dialogs.errors().size(), 1);
}

// Leaving the issuer code runs the lookup: with no database connected it
// fails into one error box, and the focus has moved on all the same.
void TestLayoutStates::issuerCodeExitLooksUp()
{
    TForm1& f = *m_form;
    showPage(5);
    click(f.edit_ID_Emitente);
    QTRY_VERIFY(f.edit_ID_Emitente->hasFocus());
    QVERIFY(m_dialogs.boxes.isEmpty());
    click(f.edit_server);
    QTRY_VERIFY(f.edit_server->hasFocus());
    QCOMPARE(m_dialogs.errors().size(), 1);
}

void TestLayoutStates::cancelEnds()
{
    showPage(5);
    click(m_form->BtnCanelar1);
    QVERIFY(m_app->terminated());
    QVERIFY(m_dialogs.boxes.isEmpty());
}

// "&Salvar" reaches its handler, which will not write settings it never loaded.
void TestLayoutStates::saveBeforeLoadingIsRefused()
{
    showPage(5);
    click(m_form->BtnOk1);
    QCOMPARE(m_dialogs.errors().size(), 1);
    QVERIFY(!m_app->terminated());
}

QTEST_MAIN(TestLayoutStates)
#include "tst_layout_states.moc"
