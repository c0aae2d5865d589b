// The highlighted inputs (edit, combo box, memo) on a small window of their own:
// yellow while focused, their own colour back on leaving and only then the exit
// event; focus that goes to another window or a pop-up list is not leaving.
// The memo's CR LF text, and the spin edit's clamping of typed numbers.
#include "controls/UNovosComponentes.h"
#include "platform/app/Application.h"
#include "platform/widgets/TSpinEdit.h"
#include "support/FakeDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QColor kYellow(255, 255, 0);
const QColor kSilver(192, 192, 192);

QColor colorOf(const QWidget* input)
{
    return input->palette().color(QPalette::Active, QPalette::Base);
}

void setColorOf(QWidget* input, const QColor& color)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, color);
    input->setPalette(palette);
}

// A window with a plain button, the three inputs and a spare edit, in this
// Tab order.
struct Fixture
{
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("botão"), &window);
    TEdit* edit = new TEdit(&window);
    TComboBox* combo = new TComboBox(&window);
    TMemo* memo = new TMemo(&window);
    TEdit* spare = new TEdit(&window);

    Fixture()
    {
        window.resize(400, 300);
        button->setGeometry(10, 10, 80, 26);
        edit->setGeometry(10, 40, 150, 26);
        combo->setGeometry(10, 70, 150, 26);
        combo->addItems({"um", "dois", "três"});
        memo->setGeometry(10, 100, 150, 80);
        spare->setGeometry(10, 190, 150, 26);
        setColorOf(edit, kSilver);
        setColorOf(combo, Qt::white);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget* input(const QString& kind) const
    {
        if (kind == QLatin1String("edit"))
            return edit;
        if (kind == QLatin1String("combo"))
            return combo;
        return memo;
    }
    std::function<void()>& onExit(const QString& kind) const
    {
        if (kind == QLatin1String("edit"))
            return edit->onExit;
        if (kind == QLatin1String("combo"))
            return combo->onExit;
        return memo->onExit;
    }
};

void click(QWidget* input)
{
    QWidget* target = input;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        target = memo->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void highlight_data();
    void highlight();
    void exitSeesOwnColour_data();
    void exitSeesOwnColour();
    void failingExitShowsOneBoxAndFocusMoves();
    void otherWindowIsNotLeaving_data();
    void otherWindowIsNotLeaving();
    void focusGivenWhileAwayLeavesThePreviousInput();
    void clickGivesFocusWhateverThePolicy_data();
    void clickGivesFocusWhateverThePolicy();
    void comboPickedFromListTakesFocus();
    void comboWheelTakesFocus();
    void comboKeepsTypedTextOnEnter();
    void comboLeftWithAnItemsTextLetsTheFocusGo();
    void obrigatorioChangesNothing_data();
    void obrigatorioChangesNothing();
    void textSetByCodeShowsItsStart();

    void memoText_data();
    void memoText();
    void memoTabMovesOn();

    void spinTyped_data();
    void spinTyped();
    void spinStepsWithinRange();

private:
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
};

void TestControls::init()
{
    m_dialogs.boxes.clear();
    m_app = std::make_unique<pdv::Application>(m_dialogs);
}

void TestControls::cleanup()
{
    m_app.reset();
}

void TestControls::highlight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("own");
    QTest::addColumn<bool>("byTab");
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    QTest::newRow("edit, silver, Tab") << "edit" << kSilver << true;
    QTest::newRow("edit, silver, click") << "edit" << kSilver << false;
    QTest::newRow("combo, white, Tab") << "combo" << QColor(Qt::white) << true;
    QTest::newRow("combo, white, click") << "combo" << QColor(Qt::white) << false;
    QTest::newRow("memo, window colour, Tab") << "memo" << window << true;
    QTest::newRow("memo, window colour, click") << "memo" << window << false;
}

// Into the input and out again, by Tab or by the mouse; twice, so that a second
// entering does not keep yellow as the colour to go back to.
void TestControls::highlight()
{
    QFETCH(QString, kind);
    QFETCH(QColor, own);
    QFETCH(bool, byTab);
    Fixture f;
    QVERIFY(f.show());
    QWidget* input = f.input(kind);
    QCOMPARE(colorOf(input), own);

    for (int round = 0; round < 2; ++round) {
        if (byTab) {
            input->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
            // The widget before a combo box in the chain is its own line edit's
            // predecessor; tab until the input has it.
            for (int i = 0; i < 3 && !input->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            click(input);
        }
        QTRY_VERIFY(input->hasFocus());
        QCOMPARE(colorOf(input), kYellow);
        // Only the focused input is yellow.
        for (QWidget* other : {static_cast<QWidget*>(f.edit), static_cast<QWidget*>(f.combo),
                               static_cast<QWidget*>(f.memo), static_cast<QWidget*>(f.spare)})
            if (other != input)
                QVERIFY(colorOf(other) != kYellow);

        if (byTab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            click(f.spare);
        QTRY_VERIFY(!input->hasFocus());
        QCOMPARE(colorOf(input), own);
    }
}

void TestControls::exitSeesOwnColour_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << "edit";
    QTest::newRow("combo") << "combo";
    QTest::newRow("memo") << "memo";
}

void TestControls::exitSeesOwnColour()
{
    QFETCH(QString, kind);
    Fixture f;
    QVERIFY(f.show());
    QWidget* input = f.input(kind);
    const QColor own = colorOf(input);
    QList<QColor> seen;
    f.onExit(kind) = [&] { seen << colorOf(input); };

    input->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(input->hasFocus());
    QVERIFY(seen.isEmpty());
    f.spare->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.spare->hasFocus());
    QCOMPARE(seen, QList<QColor>{own});
}

// An exit handler that fails shows the default error report; the focus has
// moved on and nothing crosses Qt's event handling.
void TestControls::failingExitShowsOneBoxAndFocusMoves()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->onExit = [] { throw pdv::Error(QStringLiteral("Emitente inválido")); };
    f.edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(f.edit->hasFocus());
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QCOMPARE(m_dialogs.errors(), QStringList{"Emitente inválido."});
    QVERIFY(!f.edit->hasFocus());
    QCOMPARE(colorOf(f.edit), kSilver);
}

void TestControls::otherWindowIsNotLeaving_data()
{
    exitSeesOwnColour_data();
}

// A dialog or another program taking the focus leaves the input yellow and
// focused; back in the window, leaving it gives its own colour back.
void TestControls::otherWindowIsNotLeaving()
{
    QFETCH(QString, kind);
    Fixture f;
    QVERIFY(f.show());
    QWidget* input = f.input(kind);
    const QColor own = colorOf(input);
    int exits = 0;
    f.onExit(kind) = [&] { ++exits; };
    input->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(input->hasFocus());

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!input->hasFocus());
    QCOMPARE(colorOf(input), kYellow);
    QCOMPARE(exits, 0);

    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(input->hasFocus());
    QCOMPARE(colorOf(input), kYellow);
    QCOMPARE(exits, 0);

    f.button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.button->hasFocus());
    QCOMPARE(colorOf(input), own);
    QCOMPARE(exits, 1);
}

// Focus moved by code while another window is active reaches the new input only
// when the window is back, and Qt tells the old one nothing: it leaves then.
void TestControls::focusGivenWhileAwayLeavesThePreviousInput()
{
    Fixture f;
    QVERIFY(f.show());
    int exits = 0;
    f.edit->onExit = [&] { ++exits; };
    f.edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.edit->hasFocus());

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.memo->setFocus(Qt::OtherFocusReason);

    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(f.memo->hasFocus());
    QCOMPARE(colorOf(f.memo), kYellow);
    QCOMPARE(colorOf(f.edit), kSilver);
    QCOMPARE(exits, 1);
}

// A combo box's click picks an item: see comboPickedFromListTakesFocus.
void TestControls::clickGivesFocusWhateverThePolicy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << "edit";
    QTest::newRow("memo") << "memo";
}

// The click itself gives the focus, also to an input the Tab key skips or one
// set to take the focus by Tab only.
void TestControls::clickGivesFocusWhateverThePolicy()
{
    QFETCH(QString, kind);
    Fixture f;
    QVERIFY(f.show());
    QWidget* input = f.input(kind);
    for (const auto policy : {Qt::ClickFocus, Qt::TabFocus}) {
        input->setFocusPolicy(policy);
        f.button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.button->hasFocus());
        click(input);
        QTRY_VERIFY(input->hasFocus());
        QCOMPARE(colorOf(input), kYellow);
    }
}

// Picking an item from the list of a combo box that did not have the focus
// leaves it focused and yellow, and the input that had the focus in its colour.
void TestControls::comboPickedFromListTakesFocus()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.edit->hasFocus());

    f.combo->showPopup();
    QAbstractItemView* list = f.combo->view();
    QTRY_VERIFY(list->isVisible());
    // The list opening is no leaving: the edit keeps its yellow meanwhile.
    QCOMPARE(colorOf(f.edit), kYellow);
    const QRect item = list->visualRect(f.combo->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());

    QCOMPARE(f.combo->currentText(), QStringLiteral("três"));
    QTRY_VERIFY(f.combo->hasFocus());
    QCOMPARE(colorOf(f.combo), kYellow);
    QCOMPARE(colorOf(f.edit), kSilver);
}

// The mouse wheel over a combo box without the focus changes its item: that is
// a pick like any other and gives it the focus.
void TestControls::comboWheelTakesFocus()
{
    Fixture f;
    QVERIFY(f.show());
    f.combo->setCurrentIndex(0);
    f.edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.edit->hasFocus());
    const QPoint centre = f.combo->rect().center();
    QWheelEvent wheel(centre, f.combo->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.combo, &wheel);
    QCOMPARE(f.combo->currentIndex(), 1);
    QTRY_VERIFY(f.combo->hasFocus());
    QCOMPARE(colorOf(f.combo), kYellow);
}

// Any text may be typed; Enter keeps it as the text and adds no item.
void TestControls::comboKeepsTypedTextOnEnter()
{
    Fixture f;
    QVERIFY(f.show());
    f.combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.combo->hasFocus());
    f.combo->lineEdit()->clear();
    QTest::keyClicks(f.combo, "Outra");
    QTest::keyClick(f.combo, Qt::Key_Return);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Outra"));
    QCOMPARE(f.combo->count(), 3);
}

// Leaving with the text of an item selects that item (Qt reports it as picked);
// the focus still goes where the Tab key sent it.
void TestControls::comboLeftWithAnItemsTextLetsTheFocusGo()
{
    Fixture f;
    QVERIFY(f.show());
    f.combo->setCurrentIndex(-1);
    f.combo->setEditText(QStringLiteral("dois"));
    f.combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.combo->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(f.memo->hasFocus());
    QVERIFY(!f.combo->hasFocus());
    QCOMPARE(f.combo->currentIndex(), 1);
    QCOMPARE(colorOf(f.combo), QColor(Qt::white));
    QCOMPARE(colorOf(f.memo), kYellow);
}

void TestControls::obrigatorioChangesNothing_data()
{
    exitSeesOwnColour_data();
}

void TestControls::obrigatorioChangesNothing()
{
    QFETCH(QString, kind);
    Fixture f;
    QVERIFY(f.show());
    QWidget* input = f.input(kind);
    QCOMPARE(input->property("Obrigatorio"), QVariant(false));
    const QColor own = colorOf(input);
    input->setProperty("Obrigatorio", true);
    QCOMPARE(colorOf(input), own);
    input->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(input->hasFocus());
    QCOMPARE(colorOf(input), kYellow);
    f.button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!input->hasFocus());
    QCOMPARE(colorOf(input), own);
}

// A long text set by code (loading, a picker) shows its start, as a path does
// best; what the user types goes where the cursor is.
void TestControls::textSetByCodeShowsItsStart()
{
    Fixture f;
    QVERIFY(f.show());
    const QString path = QStringLiteral("/var/lib/pdv/nfce/xml/transmitidas/2024/loja-centro");
    f.edit->setText(path);
    QCOMPARE(f.edit->cursorPosition(), 0);
    f.combo->setEditText(path);
    QCOMPARE(f.combo->lineEdit()->cursorPosition(), 0);
    f.combo->setCurrentIndex(1);
    QCOMPARE(f.combo->lineEdit()->cursorPosition(), 0);
    // The same text again, and a new maximum length, as loading twice does.
    f.edit->setMaxLength(200);
    f.edit->setText(path);
    QCOMPARE(f.edit->cursorPosition(), 0);

    f.edit->clear();
    QTest::keyClicks(f.edit, "abc");
    QCOMPARE(f.edit->text(), QStringLiteral("abc"));
    f.combo->lineEdit()->clear();
    QTest::keyClicks(f.combo, "xyz");
    QCOMPARE(f.combo->currentText(), QStringLiteral("xyz"));
}

// The settings record keeps a memo's lines with CR LF breaks.
void TestControls::memoText_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("one line") << "Obrigado"
                              << "Obrigado"
                              << "Obrigado";
    QTest::newRow("CR LF") << "Obrigado\r\nVolte sempre"
                           << "Obrigado\nVolte sempre"
                           << "Obrigado\r\nVolte sempre";
    QTest::newRow("lone LF") << "a\nb"
                             << "a\nb"
                             << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb"
                             << "a\r\nb";
    QTest::newRow("mixed") << "a\r\nb\rc\nd"
                           << "a\nb\nc\nd"
                           << "a\r\nb\r\nc\r\nd";
    QTest::newRow("blank line kept") << "a\r\n\r\nb"
                                     << "a\n\nb"
                                     << "a\r\n\r\nb";
    QTest::newRow("final break kept") << "a\r\n"
                                      << "a\n"
                                      << "a\r\n";
    QTest::newRow("CR CR LF") << "a\r\r\nb"
                              << "a\n\nb"
                              << "a\r\n\r\nb";
    QTest::newRow("accents") << "Promoção\r\nçãõ"
                             << "Promoção\nçãõ"
                             << "Promoção\r\nçãõ";
}

void TestControls::memoText()
{
    QFETCH(QString, given);
    QFETCH(QString, lines);
    QFETCH(QString, text);
    TMemo memo;
    memo.setText(given);
    QCOMPARE(memo.toPlainText(), lines);
    QCOMPARE(memo.text(), text);
    memo.setText(memo.text());
    QCOMPARE(memo.text(), text);
}

// Tab leaves the memo for the next control instead of typing a tab; Enter and
// Shift+Enter break the line.
void TestControls::memoTabMovesOn()
{
    Fixture f;
    QVERIFY(f.show());
    f.memo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.memo->hasFocus());
    QTest::keyClicks(f.memo, "a");
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, "b");
    QTest::keyClick(f.memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.memo, "c");
    QCOMPARE(f.memo->text(), QStringLiteral("a\r\nb\r\nc"));
    QTest::keyClick(f.memo, Qt::Key_Tab);
    QTRY_VERIFY(f.spare->hasFocus());
    QCOMPARE(f.memo->text(), QStringLiteral("a\r\nb\r\nc"));
}

// Whole numbers only; one outside 1..999 stays as typed until the typing ends,
// then goes to the nearer bound. Ending by leaving and by Enter.
void TestControls::spinTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    for (const bool enter : {false, true}) {
        const char* how = enter ? "Enter" : "leaving";
        auto row = [&](const char* name, const QString& typed, const QString& whileTyping, int value,
                       const QString& shown) {
            QTest::addRow("%s, %s", name, how) << typed << enter << whileTyping << value << shown;
        };
        row("inside", "500", "500", 500, "500");
        row("upper bound", "999", "999", 999, "999");
        row("above", "1000", "1000", 999, "999");
        row("far above", "123456", "123456", 999, "999");
        row("beyond any number", "99999999999999999999", "99999999999999999999", 999, "999");
        row("zero", "0", "0", 1, "1");
        row("negative", "-5", "-5", 1, "1");
        row("letters ignored", "4a2b", "42", 42, "42");
        row("decimal point ignored", "7.5", "75", 75, "75");
        // An empty spin edit holds no number: it falls to the lower bound.
        row("nothing typed", "", "", 1, "1");
    }
}

void TestControls::spinTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, whileTyping);
    QFETCH(int, value);
    QFETCH(QString, shown);

    QWidget window;
    auto* spin = new TSpinEdit(&window);
    auto* next = new QPushButton(&window);
    spin->setRange(1, 999);
    spin->setValue(7);
    next->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spin->hasFocus());

    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    QCOMPARE(spin->text(), whileTyping);
    if (byEnter)
        QTest::keyClick(spin, Qt::Key_Return);
    else
        next->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(spin->value(), value);
    QCOMPARE(spin->text(), shown);
}

// The up and down buttons and keys stop at the bounds.
void TestControls::spinStepsWithinRange()
{
    TSpinEdit spin;
    spin.setRange(1, 999);
    spin.setValue(998);
    spin.stepUp();
    spin.stepUp();
    QCOMPARE(spin.value(), 999);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 999);
    spin.setValue(2);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.value(), 1);
    spin.stepDown();
    QCOMPARE(spin.value(), 1);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
