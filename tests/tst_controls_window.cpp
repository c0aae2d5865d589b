// The focus colour in the settings window itself: moving through every page by
// the Tab key and through inputs of each colour by the mouse, exactly the
// focused input is yellow and every other one shows its own colour (white,
// silver or the window colour); the issuer code's exit handler finds the input
// in its own colour; a combo box picked from its list is focused and yellow.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

const QColor kYellow(255, 255, 0);

QColor colorOf(const QWidget* input)
{
    return input->palette().color(QPalette::Active, QPalette::Base);
}

// The highlighted input a focused widget belongs to, if any.
QWidget* inputOf(QWidget* focused)
{
    for (QWidget* w = focused; w; w = w->parentWidget())
        if (qobject_cast<TEdit*>(w) || qobject_cast<TComboBox*>(w) || qobject_cast<TMemo*>(w))
            return w;
    return nullptr;
}

void click(QWidget* input)
{
    QWidget* target = input;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        target = memo->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
}

} // namespace

class TestControlsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void tabThroughPage_data();
    void tabThroughPage();
    void clickThroughColours();
    void issuerExitSeesOwnColour_data();
    void issuerExitSeesOwnColour();
    void comboPickedFromList();

private:
    // Exactly `focused` (or none) is yellow; every other input has its own colour.
    bool onlyFocusedIsYellow(QWidget* focused, QString* what) const;

    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
    QHash<QWidget*, QColor> m_own;
};

void TestControlsWindow::initTestCase()
{
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    TForm1Setup setup;
    setup.profiles = {};
    m_form = std::make_unique<TForm1>(setup);
    // The exit handler of the issuer code looks the issuer up; no database here.
    m_form->edit_ID_Emitente->onExit = nullptr;
    for (QWidget* input : m_form->findChildren<QWidget*>())
        if (inputOf(input) == input)
            m_own.insert(input, colorOf(input));
    QCOMPARE(m_own.size(), 38);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestControlsWindow::cleanupTestCase()
{
    m_form.reset();
    m_app.reset();
}

bool TestControlsWindow::onlyFocusedIsYellow(QWidget* focused, QString* what) const
{
    for (auto it = m_own.cbegin(); it != m_own.cend(); ++it) {
        const QColor expected = it.key() == focused ? kYellow : it.value();
        if (colorOf(it.key()) != expected) {
            *what = QStringLiteral("%1 is %2, not %3")
                        .arg(it.key()->objectName(), colorOf(it.key()).name(), expected.name());
            return false;
        }
    }
    return true;
}

void TestControlsWindow::tabThroughPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("colours");
    // Which own colours the inputs met on the page have: each must show up.
    QTest::newRow("NFCe: silver, white, window") << 0 << QStringList{"#c0c0c0", "#ffffff"};
    QTest::newRow("SAT: silver, window") << 1 << QStringList{"#c0c0c0"};
    QTest::newRow("PDV: white, window") << 2 << QStringList{"#ffffff"};
    QTest::newRow("Mesas") << 3 << QStringList{};
    QTest::newRow("Posto") << 4 << QStringList{};
    QTest::newRow("Configurações") << 5 << QStringList{};
}

// From the page control round to it again by Tab.
void TestControlsWindow::tabThroughPage()
{
    QFETCH(int, page);
    QFETCH(QStringList, colours);
    TForm1& f = *m_form;
    f.PG->setCurrentIndex(page);
    f.PG->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.PG->hasFocus());

    QStringList seen;
    int inputs = 0;
    QString what;
    for (int presses = 0; presses < 200; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (f.PG->hasFocus())
            break;
        QWidget* input = inputOf(QApplication::focusWidget());
        if (input) {
            ++inputs;
            seen << m_own.value(input).name();
        }
        QVERIFY2(onlyFocusedIsYellow(input, &what), qPrintable(what));
    }
    QVERIFY(f.PG->hasFocus());
    QVERIFY(inputs > 0);
    for (const QString& colour : colours)
        QVERIFY2(seen.contains(colour), qPrintable(colour));
    QVERIFY(seen.contains(QApplication::palette().color(QPalette::Active, QPalette::Base).name()));
    QVERIFY2(onlyFocusedIsYellow(nullptr, &what), qPrintable(what));
}

// By the mouse, across pages, through inputs of the three colours and the three
// kinds, the skipped token input among them.
void TestControlsWindow::clickThroughColours()
{
    TForm1& f = *m_form;
    const QList<QPair<int, QWidget*>> path{
        {0, f.NFCeNumero},    {0, f.edtPathSalvar},  {0, f.edtNumeroSerieCertificado},
        {0, f.edtToken},      {0, f.CBUF},           {1, f.mmo_sat_ac},
        {1, f.edit_cod_ativ}, {2, f.edtImgProduto},  {2, f.cbTipoBalancaCheck},
        {2, f.edtBalPort},    {5, f.mmoTextoRodape}, {5, f.edit_logo},
    };
    QString what;
    QWidget* previous = nullptr;
    for (const auto& [page, input] : path) {
        f.PG->setCurrentIndex(page);
        click(input);
        QTRY_VERIFY2(input->hasFocus(), qPrintable(input->objectName()));
        QVERIFY2(onlyFocusedIsYellow(input, &what), qPrintable(what));
        if (previous)
            QCOMPARE(colorOf(previous), m_own.value(previous));
        previous = input;
    }
    f.PG->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(f.PG->hasFocus());
    QVERIFY2(onlyFocusedIsYellow(nullptr, &what), qPrintable(what));
}

void TestControlsWindow::issuerExitSeesOwnColour_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::newRow("Tab") << true;
    QTest::newRow("click") << false;
}

// A probe in place of the lookup: it runs once per leaving, also when nothing
// was typed, and sees the input in its own colour.
void TestControlsWindow::issuerExitSeesOwnColour()
{
    QFETCH(bool, byTab);
    TForm1& f = *m_form;
    f.PG->setCurrentIndex(5);
    QList<QColor> seen;
    QList<bool> focusedThen;
    f.edit_ID_Emitente->onExit = [&] {
        seen << colorOf(f.edit_ID_Emitente);
        focusedThen << f.edit_ID_Emitente->hasFocus();
    };
    click(f.edit_ID_Emitente);
    QTRY_VERIFY(f.edit_ID_Emitente->hasFocus());
    QCOMPARE(colorOf(f.edit_ID_Emitente), kYellow);
    QVERIFY(seen.isEmpty());
    if (byTab)
        QTest::keyClick(f.edit_ID_Emitente, Qt::Key_Tab);
    else
        click(f.edit_recemail);
    QTRY_VERIFY(!f.edit_ID_Emitente->hasFocus());
    f.edit_ID_Emitente->onExit = nullptr;
    QCOMPARE(seen, QList<QColor>{m_own.value(f.edit_ID_Emitente)});
    QCOMPARE(focusedThen, QList<bool>{false});
    // By Tab the focus skips the disabled issuer name and goes to the footer.
    if (byTab)
        QVERIFY(f.mmoTextoRodape->hasFocus());
}

// Picked from the list, the scale model box has the focus and is yellow; the
// port input that had the focus has its own colour back.
void TestControlsWindow::comboPickedFromList()
{
    TForm1& f = *m_form;
    f.PG->setCurrentIndex(2);
    click(f.edtBalPort);
    QTRY_VERIFY(f.edtBalPort->hasFocus());

    TComboBox* combo = f.cbTipoBalancaCheck;
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex toledo = combo->model()->index(2, 0);
    list->scrollTo(toledo);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(toledo).center());
    QTRY_VERIFY(!list->isVisible());

    QCOMPARE(combo->currentText(), QStringLiteral("Toledo"));
    QTRY_VERIFY(combo->hasFocus());
    QString what;
    QVERIFY2(onlyFocusedIsYellow(combo, &what), qPrintable(what));
}

QTEST_MAIN(TestControlsWindow)
#include "tst_controls_window.moc"
