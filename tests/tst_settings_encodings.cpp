// The encodings of the settings record, on standalone controls: what each stored
// value shows, and what each control state saves.
#include "controls/UNovosComponentes.h"
#include "platform/app/Application.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TCheckListBox.h"
#include "platform/widgets/TRadioGroup.h"
#include "platform/widgets/TSpinEdit.h"
#include "ui/Encodings.h"
#include "store/IntegerText.h"
#include "support/FakeDialogs.h"
#include "ui/PageRules.h"

#include <QtTest>

using Flags = QList<bool>;

namespace {

// Returns 27 two-letter codes in a fixed order, and the lookup rows depend on that order: "RJ" is
// at index 18 and "SP" at index 24, while "CBUF" is not in the list, so findText gives -1 for it.
QStringList stateCodes()
{
    return {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
}

// Reads the checked state of every item in list order, so a whole list can be compared with one
// Flags row; a list with no items gives an empty Flags.
Flags checks(const TCheckListBox& list)
{
    Flags flags;
    for (int i = 0; i < list.count(); ++i)
        flags << list.isChecked(i);
    return flags;
}

// Runs f and returns the message of any pdv::Error it throws, or an empty string if it returns
// normally, so an empty expected error means the call must succeed; exceptions of other types are
// not caught and fail the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const pdv::Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Each test builds its own controls, with no parent page unless it needs one, and calls the ui
// load and save functions on them directly, checking what a stored value shows and what a control
// state saves.
class TestSettingsEncodings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so no test sees the Application left by another; m_dialogs
    // is declared before m_app, so it is built before the Application and destroyed after it.
    void init() { m_app = std::make_unique<pdv::Application>(m_dialogs); }
    void cleanup() { m_app.reset(); }

    // Each X_data slot fills a table that QtTest feeds, row by row, to the slot X of the same
    // name, which reads its columns with QFETCH.
    void radioItemIndex_data();
    void radioItemIndex();
    void radioLoadRaisesRuleOnlyOnChange();
    void comboItemIndex_data();
    void comboItemIndex();
    void comboTypedOverSelectionSavesNone();
    void invertedCheck_data();
    void invertedCheck();
    void spinNumber_data();
    void spinNumber();
    void spinTypedText_data();
    void spinTypedText();
    void comboTextLookup_data();
    void comboTextLookup();
    void radioTextLookup_data();
    void radioTextLookup();
    void wholeNumber_data();
    void wholeNumber();
    void numberTextSaveNamesTheText();
    void textLongerThanTypingLimit();
    void memoText_data();
    void memoText();
    void flagString_data();
    void flagString();
    void priceLimit_data();
    void priceLimit();

private:
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
};

// The before column is the index selected ahead of the load, so each row checks that loading
// overwrites it. A stored value below -1 clears the selection, and one past the last item selects
// the last item: 7 on two items shows 1, and 9 on five items shows 4. The int limits check that
// clamping does not overflow.
void TestSettingsEncodings::radioItemIndex_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    const QStringList yesNo{"Sim", "Não"};
    const QStringList danfe{"Padrão", "TM-T20", "48mm", "EH", "Resumido"};
    QTest::newRow("yes") << yesNo << -1 << 0 << 0;
    QTest::newRow("no") << yesNo << -1 << 1 << 1;
    QTest::newRow("7 is the last item") << yesNo << 0 << 7 << 1;
    QTest::newRow("-3 clears the selection") << yesNo << 0 << -3 << -1;
    QTest::newRow("-1 on no selection") << yesNo << -1 << -1 << -1;
    QTest::newRow("item 3 of 5") << danfe << 0 << 3 << 3;
    QTest::newRow("9 on five items") << danfe << 0 << 9 << 4;
    QTest::newRow("int min") << danfe << 2 << std::numeric_limits<int>::min() << -1;
    QTest::newRow("int max") << danfe << 2 << std::numeric_limits<int>::max() << 4;
}

// Saving right after loading must give the clamped index, not the stored one, so 7 on two items
// saves as 1.
void TestSettingsEncodings::radioItemIndex()
{
    QFETCH(QStringList, items);
    QFETCH(int, before);
    QFETCH(int, stored);
    QFETCH(int, shown);
    TRadioGroup group;
    group.setItems(items);
    group.setItemIndex(before);
    ui::loadItemIndex(group, stored);
    QCOMPARE(group.itemIndex(), shown);
    QCOMPARE(ui::saveItemIndex(group), shown);
}

// The counter stands in for the rule attached to the group's onClick.
void TestSettingsEncodings::radioLoadRaisesRuleOnlyOnChange()
{
    TRadioGroup group;
    group.setItems({"Sim", "Não"});
    int runs = 0;
    group.onClick = [&] { ++runs; };
    ui::loadItemIndex(group, 1);
    ui::loadItemIndex(group, 5); // clamped to the item already selected
    QCOMPARE(runs, 1);
    // -2 clears the selection, which moves it away from item 1, yet the counter stays at 1: a load
    // that clears the selection does not run the rule, while selecting a different item, as with 0
    // next, does.
    ui::loadItemIndex(group, -2);
    QCOMPARE(runs, 1);
    ui::loadItemIndex(group, 0);
    QCOMPARE(runs, 2);
}

// Unlike the radio group, the combo box does not clamp: 2 on two items and -1 both leave no item
// selected and the text empty.
void TestSettingsEncodings::comboItemIndex_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << 0 << "Sem Impressora";
    QTest::newRow("last") << 1 << 1 << "Não Fiscal";
    QTest::newRow("past the last selects none") << 2 << -1 << "";
    QTest::newRow("negative selects none") << -1 << -1 << "";
}

void TestSettingsEncodings::comboItemIndex()
{
    QFETCH(int, stored);
    QFETCH(int, index);
    QFETCH(QString, text);
    TComboBox box;
    box.addItems({"Sem Impressora", "Não Fiscal"});
    // With nothing selected but the text already reading "Sem Impressora", the "first" row shows
    // that the load selects item 0 itself, and the other rows show that a load selecting nothing
    // also empties the text.
    box.setCurrentIndex(-1);
    box.setEditText("Sem Impressora"); // the layout's text, no item selected
    ui::loadItemIndex(box, stored);
    QCOMPARE(box.currentIndex(), index);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(ui::saveItemIndex(box), index);
}

// A box showing typed text is not showing its selected item any more.
void TestSettingsEncodings::comboTypedOverSelectionSavesNone()
{
    TComboBox box;
    box.addItems({"Sem Gaveta", "Gaveta ImpNãoFiscal"});
    ui::loadItemIndex(box, 1);
    // "Gaveta USB" matches no item, and the save returns -1 even though item 1 was loaded just
    // before.
    box.setEditText("Gaveta USB");
    QCOMPARE(ui::saveItemIndex(box), -1);
}

// Stored 0 means checked and any other value unchecked; saving gives only 0 or 1, so 7 and -1 both
// come back as 1.
void TestSettingsEncodings::invertedCheck_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("saved");
    QTest::newRow("0 is on") << 0 << true << 0;
    QTest::newRow("1 is off") << 1 << false << 1;
    QTest::newRow("7 is off") << 7 << false << 1;
    QTest::newRow("-1 is off") << -1 << false << 1;
}

void TestSettingsEncodings::invertedCheck()
{
    QFETCH(int, stored);
    QFETCH(bool, checked);
    QFETCH(int, saved);
    // Both starting states are tried, so the shown state depends only on the stored value.
    for (bool before : {false, true}) {
        TCheckBox check;
        check.setChecked(before);
        ui::loadInvertedCheck(check, stored);
        QCOMPARE(check.isChecked(), checked);
        QCOMPARE(ui::saveInvertedCheck(check), saved);
    }
}

// The spin box range is 1 to 999, so 0 and -7 show 1, and 1000 shows 999.
void TestSettingsEncodings::spinNumber_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0 shows the minimum") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("42") << 42 << 42;
    QTest::newRow("999") << 999 << 999;
    QTest::newRow("1000 shows the maximum") << 1000 << 999;
    QTest::newRow("negative") << -7 << 1;
}

void TestSettingsEncodings::spinNumber()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    TSpinEdit spin;
    spin.setRange(1, 999);
    // 5 is none of the expected values, so each row proves the load changed the value.
    spin.setValue(5);
    ui::loadSpinNumber(spin, stored);
    QCOMPARE(spin.value(), shown);
    QCOMPARE(ui::saveSpinNumber(spin), shown);
}

// What the technician typed and has not yet left: the number shown is saved;
// a text that is no number saves the minimum.
void TestSettingsEncodings::spinTypedText_data()
{
    // "1500" is above the maximum of 999 but is saved as typed, because the box has not corrected
    // it yet; "" and "-" save 1, the minimum.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("saved");
    QTest::newRow("a number") << "12" << 12;
    QTest::newRow("above the range, not yet corrected") << "1500" << 1500;
    QTest::newRow("emptied") << "" << 1;
    QTest::newRow("a lone sign") << "-" << 1;
}

void TestSettingsEncodings::spinTypedText()
{
    QFETCH(QString, typed);
    QFETCH(int, saved);
    TSpinEdit spin;
    spin.setRange(1, 999);
    spin.setValue(7);
    // The box must be shown and focused for the key clicks to reach it; Ctrl+A then Delete removes
    // the "7" before the row's text is typed.
    spin.show();
    spin.setFocus();
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_Delete);
    QTest::keyClicks(&spin, typed);
    // Checks that the box still holds the raw typed text, so the save reads uncorrected input.
    QCOMPARE(spin.cleanText(), typed);
    QCOMPARE(ui::saveSpinNumber(spin), saved);
}

// With "CBUF" the box starts with no item selected. Matching ignores letter case, so "sp" selects
// index 24 and shows "SP". A stored text matching no item is shown exactly as stored with no
// selection, even "Sp " loaded over a selected "SP", because its trailing blank is not trimmed
// away.
void TestSettingsEncodings::comboTextLookup_data()
{
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lower case matches, shown as the item reads") << "CBUF"
                                                                 << "sp" << 24 << "SP";
    QTest::newRow("exact") << "CBUF"
                           << "RJ" << 18 << "RJ";
    QTest::newRow("unknown code kept as stored") << "CBUF"
                                                 << "EX" << -1 << "EX";
    QTest::newRow("unknown code over a selected item") << "SP"
                                                       << "Sp " << -1 << "Sp ";
    QTest::newRow("empty shows empty") << "CBUF"
                                       << "" << -1 << "";
}

void TestSettingsEncodings::comboTextLookup()
{
    QFETCH(QString, initialText);
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, shown);
    TComboBox box;
    box.addItems(stateCodes());
    const int initial = box.findText(initialText);
    box.setCurrentIndex(initial);
    box.setEditText(initialText);
    ui::loadTextLookup(box, stored);
    QCOMPARE(box.currentIndex(), index);
    QCOMPARE(box.currentText(), shown);
    QCOMPARE(ui::saveTextLookup(box), shown);
    // After any load, typed text is saved exactly as written, whether or not it is an item.
    box.setEditText("Mato Grosso");
    QCOMPARE(ui::saveTextLookup(box), QStringLiteral("Mato Grosso"));
}

// The error column holds the message that saving is expected to raise; "" means the save succeeds.
void TestSettingsEncodings::radioTextLookup_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("error");
    QTest::newRow("exact") << -1 << "Murvanto" << 1 << "";
    // Matching ignores letter case here too, so this text selects item 0.
    QTest::newRow("letter case aside") << -1 << "dUVORUZUV" << 0 << "";
    // An unmatched text clears the selection, and saving with no selection throws a pdv::Error
    // reporting index -1.
    QTest::newRow("unknown clears the selection") << 1 << "Outro" << -1 << "List index out of bounds (-1)";
    QTest::newRow("empty clears the selection") << 0 << "" << -1 << "List index out of bounds (-1)";
}

void TestSettingsEncodings::radioTextLookup()
{
    QFETCH(int, before);
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, error);
    TRadioGroup group;
    group.setItems({"Duvoruzuv", "Murvanto"});
    group.setItemIndex(before);
    ui::loadTextLookup(group, stored);
    QCOMPARE(group.itemIndex(), index);
    QString saved;
    QCOMPARE(errorOf([&] { saved = ui::saveTextLookup(group); }), error);
    // Only when saving succeeds is the result compared; it is the item's text as listed, not the
    // text that was loaded.
    if (error.isEmpty())
        QCOMPARE(saved, group.items().at(index));
}

// A valid text is the whole string: optional leading blanks, at most one sign, then digits, within
// int range. So "-2147483648" is accepted but "2147483648" is rejected. Trailing blanks, a blank
// after the sign, a decimal point or comma, and digits of other scripts all make the text invalid.
void TestSettingsEncodings::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("number");
    QTest::newRow("digits") << "9600" << true << 9600;
    QTest::newRow("leading blanks and sign") << "  -5" << true << -5;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    QTest::newRow("int min") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("letter after digits") << "12a" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("decimal comma") << "1,5" << false << 0;
    QTest::newRow("above int max") << "2147483648" << false << 0;
    QTest::newRow("far above") << "99999999999999999999" << false << 0;
    QTest::newRow("below int min") << "-2147483649" << false << 0;
    QTest::newRow("sign twice") << "--1" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void TestSettingsEncodings::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, number);
    // Invalid rows put 0 in the number column, but it is compared only when the text is valid.
    const std::optional<int> parsed = store::parseWholeNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, number);
}

// Loading an int shows it as decimal text, and saving parses it back; text that does not parse
// makes the save throw a pdv::Error whose message quotes the text, including an empty one.
void TestSettingsEncodings::numberTextSaveNamesTheText()
{
    TEdit edit;
    ui::loadNumberText(edit, 0);
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QCOMPARE(ui::saveNumberText(edit), 0);
    ui::loadNumberText(edit, QString());
    QCOMPARE(errorOf([&] { ui::saveNumberText(edit); }),
             QStringLiteral("'' is not a valid integer value"));
    edit.setText("9600 bps");
    QCOMPARE(errorOf([&] { ui::saveNumberText(edit); }),
             QStringLiteral("'9600 bps' is not a valid integer value"));
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int, so the literal
    // -2147483648 would not have type int.
    ui::loadNumberText(edit, -2147483647 - 1);
    QCOMPARE(ui::saveNumberText(edit), std::numeric_limits<int>::min());
}

// A typing limit restricts typing only: a longer stored text is shown and saved
// whole, and a later shorter text brings the limit back.
void TestSettingsEncodings::textLongerThanTypingLimit()
{
    TEdit edit;
    edit.setMaxLength(3);
    // "ABCDE" has five characters, over the limit of 3.
    ui::loadText(edit, "ABCDE");
    QCOMPARE(ui::saveText(edit), QStringLiteral("ABCDE"));
    ui::loadText(edit, "xy");
    QCOMPARE(edit.text(), QStringLiteral("xy"));
    QCOMPARE(edit.maxLength(), 3);
    // 300 non-ASCII characters are also loaded whole, far past the limit.
    ui::loadText(edit, QString(300, u'é'));
    QCOMPARE(edit.text(), QString(300, u'é'));
    // Leading, inner and trailing blanks survive the round trip; nothing is trimmed.
    ui::loadText(edit, "  a b  ");
    QCOMPARE(ui::saveText(edit), QStringLiteral("  a b  "));
}

// LF, CR and CR LF each end a line, and every break is saved as CR LF. In "a\n\rb\r\n\nc", the LF
// and CR are two breaks, not one, so the lines are a, empty, b, empty, c: 5 lines, saved as
// "a\r\n\r\nb\r\n\r\nc". A break at the end adds an empty last line, and empty text is still one
// line.
void TestSettingsEncodings::memoText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("saved");
    QTest::newRow("LF") << "Obrigado\nVolte sempre" << 2 << "Obrigado\r\nVolte sempre";
    QTest::newRow("CR") << "Obrigado\rVolte sempre" << 2 << "Obrigado\r\nVolte sempre";
    QTest::newRow("CR LF") << "Obrigado\r\nVolte sempre" << 2 << "Obrigado\r\nVolte sempre";
    QTest::newRow("mixed, blank line") << "a\n\rb\r\n\nc" << 5 << "a\r\n\r\nb\r\n\r\nc";
    QTest::newRow("break at the end kept") << "Só uma linha\r\n" << 2 << "Só uma linha\r\n";
    QTest::newRow("empty") << "" << 1 << "";
    QTest::newRow("accents and tabs") << "Preço\tÀ vista\nAção" << 2 << "Preço\tÀ vista\r\nAção";
}

void TestSettingsEncodings::memoText()
{
    QFETCH(QString, stored);
    QFETCH(int, lines);
    QFETCH(QString, saved);
    TMemo memo;
    ui::loadMemoText(memo, stored);
    // The line count shows how the load split the text, apart from what the save writes.
    QCOMPARE(memo.document()->blockCount(), lines);
    QCOMPARE(ui::saveMemoText(memo), saved);
}

// Character i set to '1' checks item i; any other character, or a missing one, unchecks it;
// characters past the last item are ignored. Saving writes one '1' or '0' per item. For example,
// "x1 0" on four items checks only item 1 and saves "0100".
void TestSettingsEncodings::flagString_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<Flags>("before");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Flags>("after");
    QTest::addColumn<QString>("saved");
    const Flags none{false, false, false, false};
    const Flags all{true, true, true, true};
    QTest::newRow("0101") << 4 << none << "0101" << Flags{false, true, false, true} << "0101";
    QTest::newRow("one character") << 4 << none << "1" << Flags{true, false, false, false} << "1000";
    QTest::newRow("empty unchecks every item") << 4 << all << "" << none << "0000";
    QTest::newRow("short text unchecks the rest")
        << 4 << all << "10" << Flags{true, false, false, false} << "1000";
    QTest::newRow("other characters are not '1'")
        << 4 << all << "x1 0" << Flags{false, true, false, false} << "0100";
    QTest::newRow("extra characters ignored")
        << 3 << Flags{false, false, false} << "11111" << Flags{true, true, true} << "111";
    QTest::newRow("no items") << 0 << Flags{} << "1" << Flags{} << "";
}

void TestSettingsEncodings::flagString()
{
    QFETCH(int, items);
    QFETCH(Flags, before);
    QFETCH(QString, stored);
    QFETCH(Flags, after);
    QFETCH(QString, saved);
    TCheckListBox list;
    QStringList names;
    for (int i = 0; i < items; ++i)
        names << QStringLiteral("Forma %1").arg(i);
    list.setItems(names);
    // The before states are set first, so every row checks that the load overwrites each item.
    for (int i = 0; i < items; ++i)
        list.setChecked(i, before[i]);
    ui::loadFlagString(list, stored);
    QCOMPARE(checks(list), after);
    QCOMPARE(ui::saveFlagString(list), saved);
}

// A negative stored value unchecks the box, hides the input and sets its text to "-1", even for
// -5. Zero or more checks the box, shows the input and puts storedText in it. The NULL row passes
// 0 with empty text and expects the box checked with an empty input. The rule runs only when the
// checked state changes, as ruleRuns shows.
void TestSettingsEncodings::priceLimit_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ruleRuns");
    QTest::newRow("-5, was unchecked") << false << -5 << "-5" << false << false << "-1" << 0;
    QTest::newRow("-1, was checked") << true << -1 << "-1" << false << false << "-1" << 1;
    QTest::newRow("0, was unchecked") << false << 0 << "0" << true << true << "0" << 1;
    QTest::newRow("25, was unchecked") << false << 25 << "25" << true << true << "25" << 1;
    QTest::newRow("25, was checked") << true << 25 << "25" << true << true << "25" << 0;
    QTest::newRow("NULL") << false << 0 << "" << true << true << "" << 1;
}

// The check box's own rule runs first; the stored value is what the input ends with.
void TestSettingsEncodings::priceLimit()
{
    QFETCH(bool, checkedBefore);
    QFETCH(int, stored);
    QFETCH(QString, storedText);
    QFETCH(bool, checked);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(int, ruleRuns);
    QWidget page;
    // Both controls belong to a page that is never shown, so visibility is read with isHidden;
    // isVisible would be false for every row.
    TCheckBox check(&page);
    TEdit limit(&page);
    check.setChecked(checkedBefore);
    limit.setVisible(checkedBefore);
    // "123" is a marker: every expected text differs from it, so each row shows the load replaced
    // the input's text, even the "-5" row, where the rule never runs.
    limit.setText("123");
    int runs = 0;
    check.onClick = [&] {
        ++runs;
        ui::applyPriceLimitCheck(check, limit);
    };
    ui::loadPriceLimit(check, limit, stored, storedText);
    QCOMPARE(check.isChecked(), checked);
    QCOMPARE(!limit.isHidden(), shown);
    QCOMPARE(limit.text(), text);
    QCOMPARE(runs, ruleRuns);
    // Saving returns the input's text as it stands, "-1" and empty text included.
    QCOMPARE(ui::savePriceLimit(limit), text);
}

// Builds the application object that QtTest needs and runs every private slot; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSettingsEncodings)
#include "tst_settings_encodings.moc"
