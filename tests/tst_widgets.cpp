// The radio group's item index, the check box's change event and the page
// control's withdrawn pages, as the window's rules rely on them.
#include "platform/app/Application.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TPageControl.h"
#include "platform/widgets/TRadioGroup.h"
#include "support/FakeDialogs.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QtTest>

// init() gives every test function a fresh application whose boxes go to fake dialogs; a handler's
// error ends up there, where radioGroupArrowKeysRaiseHandler reads it.
class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void radioGroupAssignment_data();
    void radioGroupAssignment();
    void radioGroupUserClickRunsHandlerOnce();
    void radioGroupArrowKeysRaiseHandler();
    void radioGroupClickOnSelectedItemRunsNothing();
    void radioGroupTabLandsOnSelectedItem_data();
    void radioGroupTabLandsOnSelectedItem();
    void radioGroupItemsFollowTheFrame_data();
    void radioGroupItemsFollowTheFrame();
    void checkBoxRunsHandlerOnlyOnChange();
    void withdrawingPageOnView_data();
    void withdrawingPageOnView();

private:
    FakeDialogs* m_dialogs = nullptr;
    pdv::Application* m_app = nullptr;
};

void TestWidgets::init()
{
    m_dialogs = new FakeDialogs;
    m_app = new pdv::Application(*m_dialogs);
}

void TestWidgets::cleanup()
{
    // The application is deleted before the dialogs it was constructed from.
    delete m_app;
    delete m_dialogs;
}

void TestWidgets::radioGroupAssignment_data()
{
    // Rows give the starting index, the value assigned, the index expected afterwards and how
    // often the handler must run. With three items, assigning 7 from 0 lands on 2 and runs once;
    // from 2 nothing changes, so it runs none. Assigning -1 or lower clears to -1 and never runs
    // the handler.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("runs");
    QTest::newRow("none to item") << -1 << 1 << 1 << 1;
    QTest::newRow("same item") << 1 << 1 << 1 << 0;
    QTest::newRow("above last clamps to last") << 0 << 7 << 2 << 1;
    QTest::newRow("above last when last selected") << 2 << 7 << 2 << 0;
    QTest::newRow("minus one clears, runs nothing") << 1 << -1 << -1 << 0;
    QTest::newRow("below minus one clears") << 0 << -3 << -1 << 0;
    QTest::newRow("cleared stays cleared") << -1 << -5 << -1 << 0;
}

void TestWidgets::radioGroupAssignment()
{
    QFETCH(int, start);
    QFETCH(int, assigned);
    QFETCH(int, index);
    QFETCH(int, runs);
    TRadioGroup group;
    group.setItems({"Padrão", "TM-T20", "48mm"});
    group.setItemIndex(start);
    int ran = 0;
    group.onClick = [&] {
        ++ran;
        QCOMPARE(group.itemIndex(), index); // the handler sees the new index
    };
    group.setItemIndex(assigned);
    QCOMPARE(group.itemIndex(), index);
    QCOMPARE(ran, runs);
    // Exactly the button at the expected index is checked; when the index is -1, none is.
    for (int i = 0; i < group.count(); ++i)
        QCOMPARE(group.button(i)->isChecked(), i == index);
}

void TestWidgets::radioGroupUserClickRunsHandlerOnce()
{
    TRadioGroup group;
    group.setItems({"Sim", "Não"});
    group.setItemIndex(0);
    QList<int> seen;
    group.onClick = [&] { seen << group.itemIndex(); };
    group.show();
    // A real click toggles two buttons but must run the handler once, and the handler already sees
    // index 1.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(seen, QList<int>{1});
    QCOMPARE(group.selectedText(), QStringLiteral("Não"));
}

void TestWidgets::radioGroupArrowKeysRaiseHandler()
{
    TRadioGroup group;
    group.setItems({"Sim", "Não"});
    group.setItemIndex(0);
    int ran = 0;
    group.onClick = [&] {
        ++ran;
        // The throw must not escape keyClick: the error reaches the fake dialogs with a full stop
        // appended.
        throw pdv::Error("regra falhou");
    };
    // With two columns, the Right arrow is expected to move the selection from item 0 to item 1.
    group.setColumns(2);
    group.show();
    group.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&group));
    group.button(0)->setFocus();
    QTest::keyClick(group.button(0), Qt::Key_Right);
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(ran, 1);
    QCOMPARE(m_dialogs->errors(), QStringList{"regra falhou."}); // through the guard
}

void TestWidgets::radioGroupClickOnSelectedItemRunsNothing()
{
    TRadioGroup group;
    group.setItems({"Sim", "Não"});
    group.setItemIndex(1);
    int ran = 0;
    group.onClick = [&] { ++ran; };
    group.show();
    // Clicking the item that is already selected keeps the index and runs no handler.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(ran, 0);
    QCOMPARE(group.itemIndex(), 1);
}

// The group is one Tab stop, on the selected item however it was selected, so
// that a Space after Tab never picks another item.
void TestWidgets::radioGroupTabLandsOnSelectedItem_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("focused");
    // Rows give how the selection was made, the index chosen and the item Tab must land on. After
    // a selection is cleared, focus goes to the first item, as when nothing was ever selected.
    QTest::newRow("nothing selected: the first item") << "code" << -1 << 0;
    QTest::newRow("selected by code") << "code" << 2 << 2;
    QTest::newRow("selected by code, then cleared") << "cleared" << 2 << 0;
    QTest::newRow("selected by a click") << "click" << 1 << 1;
    QTest::newRow("selected by an arrow key") << "arrow" << 1 << 1;
}

void TestWidgets::radioGroupTabLandsOnSelectedItem()
{
    QFETCH(QString, how);
    QFETCH(int, index);
    QFETCH(int, focused);
    const QStringList items{"Padrão", "TM-T20", "48mm"};
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* group = new TRadioGroup(&window);
    group->setObjectName(QStringLiteral("rgDanfeImpressora"));
    // Created between the two line edits, so the default tab order, which follows creation, is
    // before, group, after.
    group->setGeometry(0, 40, 148, 108);
    group->setItems(items);
    auto* after = new QLineEdit(&window);
    after->move(0, 160);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    if (how == "code" || how == "cleared") {
        group->setItemIndex(index);
        if (how == "cleared")
            group->setItemIndex(-1);
    } else if (how == "click") {
        // Clicked six pixels from the left edge, at half the item's height.
        QTest::mouseClick(group->button(index), Qt::LeftButton, {},
                          QPoint(6, group->button(index)->height() / 2));
    } else {
        // The arrow case starts on item 0, and Down must move the selection to item 1, as the row
        // expects.
        group->setItemIndex(0);
        group->button(0)->setFocus();
        QTest::keyClick(group->button(0), Qt::Key_Down);
        QCOMPARE(group->itemIndex(), index);
    }
    int runs = 0;
    // Attached only after the selection is made, so it counts just what Tab, Backtab and Space do.
    group->onClick = [&] { ++runs; };
    const int selected = group->itemIndex();

    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    auto* item = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    QVERIFY2(item, "Tab left the group");
    QCOMPARE(group->button(focused), item);
    QCOMPARE(item->text(), items[focused]);
    // A second Tab must leave the group straight for the next edit, and Backtab must return to the
    // same item, so the group is one tab stop.
    QTest::keyClick(item, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), group->button(focused));

    // Space on a selected item changes nothing.
    if (selected >= 0) {
        QTest::keyClick(group->button(focused), Qt::Key_Space);
        QCOMPARE(group->itemIndex(), selected);
        QCOMPARE(runs, 0);
    }
}

void TestWidgets::radioGroupItemsFollowTheFrame_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a larger group") << "size";
    QTest::newRow("a larger font") << "font";
    QTest::newRow("another style") << "style";
    QTest::newRow("two columns") << "columns";
    QTest::newRow("no caption, then a new size") << "caption";
}

// The items sit where a group made at once in the final state puts them,
// however often and after whatever change the group was arranged before.
void TestWidgets::radioGroupItemsFollowTheFrame()
{
    QFETCH(QString, change);
    const QStringList items{"Homologação", "Produção", "Contingência"};
    // Declared before both groups, so it is destroyed after them and outlives their use of it.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    // Builds a group in the starting state, or directly in the final one. The final state differs
    // only by the row's change: height 140 instead of 90 for size and caption, no title for
    // caption, a 16-point font, the Windows style, or two columns.
    const auto setUp = [&](TRadioGroup& group, bool changed) {
        group.setTitle(changed && change == "caption" ? QString() : QStringLiteral("Ambiente"));
        group.setGeometry(0, 0, 180, changed && (change == "size" || change == "caption") ? 140 : 90);
        if (changed && change == "font")
            group.setFont(QFont(group.font().family(), 16));
        if (changed && change == "style")
            group.setStyle(windows.get());
        group.setItems(items);
        group.setColumns(changed && change == "columns" ? 2 : 1);
    };
    TRadioGroup changed;
    setUp(changed, false);
    changed.show();
    // The change is made to a group that is already shown, so it has been laid out once in the
    // starting state.
    if (change == "caption") {
        changed.setTitle(QString());
        changed.resize(180, 140);
    } else if (change == "size") {
        changed.resize(180, 140);
    } else if (change == "font") {
        changed.setFont(QFont(changed.font().family(), 16));
    } else if (change == "style") {
        changed.setStyle(windows.get());
    } else {
        changed.setColumns(2);
    }
    TRadioGroup fresh;
    setUp(fresh, true);
    fresh.show();
    // Every item must have the same geometry as in the group built directly in the final state.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(changed.button(i)->geometry(), fresh.button(i)->geometry());
}

void TestWidgets::checkBoxRunsHandlerOnlyOnChange()
{
    TCheckBox box(QStringLiteral("Preço R$"));
    int ran = 0;
    box.onClick = [&] { ++ran; };
    // Assigning false to an unchecked box runs nothing. True runs the handler once, and true again
    // does not. The click below unchecks the box and brings the count to two.
    box.assignChecked(false);
    QCOMPARE(ran, 0);
    box.assignChecked(true);
    QCOMPARE(ran, 1);
    box.assignChecked(true);
    QCOMPARE(ran, 1);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    QVERIFY(!box.isChecked());
    QCOMPARE(ran, 2);
}

void TestWidgets::withdrawingPageOnView_data()
{
    QTest::addColumn<QList<int>>("withdrawnBefore");
    QTest::addColumn<int>("onView");
    QTest::addColumn<int>("withdrawn");
    QTest::addColumn<int>("nowOnView");
    // Six pages, 0 to 5. Withdrawing the page on view moves the view to the next available tab,
    // skipping withdrawn ones (0 goes to 2 when 1 is withdrawn). Without a later one it moves to
    // the previous available tab (5 to 4; 3 to 2 when 4 and 5 are withdrawn). Withdrawing another
    // page leaves the view alone.
    QTest::newRow("next tab takes the place") << QList<int>{} << 3 << 3 << 4;
    QTest::newRow("skips withdrawn tabs") << QList<int>{1} << 0 << 0 << 2;
    QTest::newRow("last tab: the new last one") << QList<int>{} << 5 << 5 << 4;
    QTest::newRow("last visible tab: previous visible") << QList<int>{4, 5} << 3 << 3 << 2;
    QTest::newRow("other page: view unchanged") << QList<int>{} << 5 << 3 << 5;
}

void TestWidgets::withdrawingPageOnView()
{
    QFETCH(QList<int>, withdrawnBefore);
    QFETCH(int, onView);
    QFETCH(int, withdrawn);
    QFETCH(int, nowOnView);
    TPageControl pages;
    for (int i = 0; i < 6; ++i)
        pages.addTab(new QWidget, QString::number(i));
    pages.show();
    for (int i : withdrawnBefore)
        pages.setPageAvailable(i, false);
    pages.setCurrentIndex(onView);
    pages.setPageAvailable(withdrawn, false);
    QCOMPARE(pages.currentIndex(), nowOnView);
    // A withdrawn page has both its tab and its page widget disabled, and bringing it back enables
    // both again.
    QVERIFY(!pages.isTabEnabled(withdrawn));
    QVERIFY(!pages.widget(withdrawn)->isEnabled());

    pages.setPageAvailable(withdrawn, true);
    QVERIFY(pages.isTabEnabled(withdrawn));
    QVERIFY(pages.widget(withdrawn)->isEnabled());
    QCOMPARE(pages.currentIndex(), nowOnView); // bringing a tab back does not move the view
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
