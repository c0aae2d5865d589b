// The rules that offer or withdraw pages and the price-limit input: on a page
// control of their own, and on the window through the technician's clicks.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/PageAvailability.h"
#include "ui/PageRules.h"

#include <QRadioButton>
#include <QtTest>

namespace {

// Adds the six tabs in a fixed order, so tab index i matches entry i of a Pages value: 0 "
// Parâmetros NFCe", 1 "Parametros SAT", 2 "PDV", 3 "Comandas / Mesas", 4 "Posto", 5
// "Configurações". The rules address pages only by these indexes.
void addSixPages(TPageControl& pages)
{
    for (const char* caption :
         {" Parâmetros NFCe", "Parametros SAT", "PDV", "Comandas / Mesas", "Posto", "Configurações"})
        pages.addTab(new QWidget, QString::fromUtf8(caption));
}

// Presses the real mouse button 6 pixels in from the item's left edge, halfway down. Unlike
// setItemIndex, this goes through the group's click handling, so onClick runs only when the
// selection actually changes.
void click(TRadioGroup* group, int item)
{
    QRadioButton* button = group->button(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// All six pages are offered, in addSixPages order.
const Pages kAll{true, true, true, true, true, true};

} // namespace

// The first three slots call the ui:: rule functions on a bare page control. The rest drive a
// whole TForm1 with mouse clicks and check the pages and price input that follow.
class TestPageRules : public QObject
{
    Q_OBJECT
private slots:
    // A fresh Application is built over the fake dialogs before each test and dropped after it.
    // The windows a test creates therefore always have one, and dialogs raised by the form land in
    // m_dialogs.boxes.
    void init() { m_app = std::make_unique<pdv::Application>(m_dialogs); }
    void cleanup() { m_app.reset(); }

    void rules_data();
    void rules();
    void withdrawnPageOnViewGivesWayToItsNeighbour_data();
    void withdrawnPageOnViewGivesWayToItsNeighbour();
    void priceLimitCheckStartsFromZero();

    void userSwitchesOperatingMode();
    void userSwitchesTablesAndFuelStation();
    void closingPrintSwitchAppliesFuelStationRule();
    void clickingSelectedItemChangesNothing();
    void userTogglesPriceLimit();

private:
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
};

// Columns: the rule to apply, the availability before it, the item index passed to the rule, and
// the expected availability of all six pages. Mode 0 withdraws page 1 and offers page 0, and any
// other index does the reverse. The tables and fuel rules withdraw page 3 or 4 only for index 1.
void TestPageRules::rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<Pages>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<Pages>("after");
    const Pages satOnly{false, true, true, true, true, true};
    const Pages nfceOnly{true, false, true, true, true, true};
    QTest::newRow("NFCE") << "mode" << kAll << 0 << nfceOnly;
    QTest::newRow("SAT") << "mode" << kAll << 1 << satOnly;
    QTest::newRow("SAT back to NFCE") << "mode" << satOnly << 0 << nfceOnly;
    // Index 7 and index -2 behave like 1. Only 0 selects the NFC-e branch.
    QTest::newRow("stored 7 means SAT") << "mode" << nfceOnly << 7 << satOnly;
    QTest::newRow("stored -2 means SAT") << "mode" << nfceOnly << -2 << satOnly;
    QTest::newRow("tables no") << "tables" << kAll << 1 << Pages{true, true, true, false, true, true};
    QTest::newRow("tables yes") << "tables" << Pages{true, true, true, false, true, true} << 0 << kAll;
    // With no selection (-1) the page is offered, just as for index 0.
    QTest::newRow("tables no selection")
        << "tables" << Pages{true, true, true, false, true, true} << -1 << kAll;
    QTest::newRow("fuel no") << "fuel" << kAll << 1 << Pages{true, true, true, true, false, true};
    QTest::newRow("fuel yes") << "fuel" << Pages{true, true, true, true, false, true} << 0 << kAll;
    QTest::newRow("fuel no selection") << "fuel" << Pages{true, true, true, true, false, true} << -1 << kAll;
}

// Every page starts from a known state and all six flags are compared, so a rule that touched a
// page other than its own would fail here too.
void TestPageRules::rules()
{
    QFETCH(QString, rule);
    QFETCH(Pages, before);
    QFETCH(int, index);
    QFETCH(Pages, after);
    TPageControl pages;
    addSixPages(pages);
    for (int i = 0; i < 6; ++i)
        pages.setPageAvailable(i, before[i]);
    // Any rule name other than "mode" or "tables" runs the fuel-station rule.
    if (rule == "mode")
        ui::applyOperatingMode(pages, index);
    else if (rule == "tables")
        ui::applyTablesSwitch(pages, index);
    else
        ui::applyFuelStationSwitch(pages, index);
    QCOMPARE(availability(pages), after);
}

// onView is the page on view before the switch, mode is the index applied, and shown is the page
// expected on view afterwards.
void TestPageRules::withdrawnPageOnViewGivesWayToItsNeighbour_data()
{
    QTest::addColumn<int>("onView");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shown");
    // The SAT page goes before the NFC-e page comes back: "PDV" takes its place.
    QTest::newRow("SAT page on view, NFCE chosen") << 1 << 0 << 2;
    // The SAT page comes back before the NFC-e page goes, and takes its place.
    QTest::newRow("NFC-e page on view, SAT chosen") << 0 << 1 << 1;
    // The mode rule never touches page 5, so the view stays put.
    QTest::newRow("settings page on view stays") << 5 << 1 << 5;
}

void TestPageRules::withdrawnPageOnViewGivesWayToItsNeighbour()
{
    QFETCH(int, onView);
    QFETCH(int, mode);
    QFETCH(int, shown);
    TPageControl pages;
    addSixPages(pages);
    // The opposite mode is applied first so the page about to be withdrawn is offered. For
    // example, for mode 0 the call with 1 offers SAT page 1 and withdraws page 0; the view is then
    // set to 1, and applying 0 moves it to page 2.
    ui::applyOperatingMode(pages, mode == 0 ? 1 : 0);
    pages.setCurrentIndex(onView);
    ui::applyOperatingMode(pages, mode);
    QCOMPARE(pages.currentIndex(), shown);
}

// Checking the box shows the input and writes "0". Unchecking hides it and writes "-1", replacing
// whatever was typed. Checking again writes "0" rather than restoring the earlier value.
void TestPageRules::priceLimitCheckStartsFromZero()
{
    QWidget page;
    TCheckBox check(&page);
    TEdit limit(&page);
    // The input starts hidden so the next check proves the rule itself shows it.
    limit.hide();
    check.setChecked(true);
    ui::applyPriceLimitCheck(check, limit);
    QVERIFY(!limit.isHidden());
    QCOMPARE(limit.text(), QStringLiteral("0"));
    limit.setText("25");
    check.setChecked(false);
    ui::applyPriceLimitCheck(check, limit);
    QVERIFY(limit.isHidden());
    QCOMPARE(limit.text(), QStringLiteral("-1"));
    check.setChecked(true);
    ui::applyPriceLimitCheck(check, limit);
    QCOMPARE(limit.text(), QStringLiteral("0"));
}

// The form opens on page 5. Switching modes by click changes which of pages 0 and 1 is offered
// without moving the view, and raises no message box.
void TestPageRules::userSwitchesOperatingMode()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.PG->currentIndex(), 5);
    click(form.rg_sat, 0);
    QCOMPARE(form.rg_sat->itemIndex(), 0);
    QCOMPARE(availability(*form.PG), (Pages{true, false, true, true, true, true}));
    click(form.rg_sat, 1);
    QCOMPARE(availability(*form.PG), (Pages{false, true, true, true, true, true}));
    QCOMPARE(form.PG->currentIndex(), 5);
    QVERIFY(m_dialogs.boxes.isEmpty());
}

// A withdrawn page is also disabled as a tab. Each switch restores only its own page, so after
// both are set back to item 0 every page is offered again.
void TestPageRules::userSwitchesTablesAndFuelStation()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    click(form.rg_mesa, 1);
    QVERIFY(!form.PG->isPageAvailable(3));
    QVERIFY(!form.PG->isTabEnabled(3));
    click(form.rg_mesa, 0);
    QVERIFY(form.PG->isPageAvailable(3));
    click(form.rg_posto, 1);
    QVERIFY(!form.PG->isPageAvailable(4));
    click(form.rg_posto, 0);
    QVERIFY(form.PG->isPageAvailable(4));
    QCOMPARE(availability(*form.PG), kAll);
    QCOMPARE(form.PG->currentIndex(), 5);
}

// "Imp Fechamento" drives no page of its own: it re-applies the fuel-station
// rule, which reads "Posto".
void TestPageRules::closingPrintSwitchAppliesFuelStationRule()
{
    // onClick is wrapped to count its runs while still calling the form's own handler.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int runs = 0;
    const auto rule = form.rg_fechamento->onClick;
    form.rg_fechamento->onClick = [&] {
        ++runs;
        rule();
    };
    click(form.rg_posto, 1);
    click(form.rg_fechamento, 0);
    click(form.rg_fechamento, 1);
    // Both clicks changed the selection, so the handler ran twice. With "Posto" at 1, page 4 stays
    // withdrawn.
    QCOMPARE(runs, 2);
    QVERIFY(!form.PG->isPageAvailable(4));
    // A page withdrawn by hand comes back when the closing switch changes while
    // "Posto" shows "Sim".
    form.rg_posto->setItemIndex(-1);
    // Index -1 counts as an offer in the fuel rule, as the "no selection" rows show.
    form.PG->setPageAvailable(4, false);
    // Item 1 is selected, so clicking item 0 is a change. The handler runs and page 4 comes back.
    click(form.rg_fechamento, 0);
    QVERIFY(form.PG->isPageAvailable(4));
}

// Clicking the item that is already selected must not run onClick. That is checked here by a page
// the rule would withdraw and which stays enabled.
void TestPageRules::clickingSelectedItemChangesNothing()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    click(form.rg_mesa, 1);
    QVERIFY(!form.PG->isPageAvailable(3));
    int runs = 0;
    const auto rule = form.rg_mesa->onClick;
    form.rg_mesa->onClick = [&] {
        ++runs;
        rule();
    };
    // Offered against the switch: the rule, had it run, would withdraw it.
    form.PG->setPageAvailable(3, true);
    click(form.rg_mesa, 1);
    QCOMPARE(runs, 0);
    QVERIFY(form.PG->isTabEnabled(3));
}

// Page 2 is brought on view so the check box is visible and can be clicked. The price input stays
// hidden until the box is checked.
void TestPageRules::userTogglesPriceLimit()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.PG->setCurrentIndex(2);
    QVERIFY(form.edtlimpreco->isHidden());
    // Clicks 5 pixels in, halfway down, a real click on the box.
    QTest::mouseClick(form.CkLimitaPreço, Qt::LeftButton, {}, QPoint(5, form.CkLimitaPreço->height() / 2));
    QVERIFY(form.CkLimitaPreço->isChecked());
    QVERIFY(form.edtlimpreco->isVisible());
    QCOMPARE(form.edtlimpreco->text(), QStringLiteral("0"));
    // A typed value, to show that unchecking overwrites it with "-1".
    form.edtlimpreco->setText("25");
    QTest::mouseClick(form.CkLimitaPreço, Qt::LeftButton, {}, QPoint(5, form.CkLimitaPreço->height() / 2));
    QVERIFY(form.edtlimpreco->isHidden());
    QCOMPARE(form.edtlimpreco->text(), QStringLiteral("-1"));
    QTest::mouseClick(form.CkLimitaPreço, Qt::LeftButton, {}, QPoint(5, form.CkLimitaPreço->height() / 2));
    QCOMPARE(form.edtlimpreco->text(), QStringLiteral("0"));
    QVERIFY(m_dialogs.boxes.isEmpty());
}

QTEST_MAIN(TestPageRules)
#include "tst_pagerules.moc"
