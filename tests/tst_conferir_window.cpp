// "Conferir" in the window, on a real terminal database: the list shows what is
// on screen, not what is stored; choosing a finding shows its page and focuses
// its control; nothing is written, and saving does not wait on the findings.
#include "app/UPrincipal.h"
#include "platform/dialogs/FindingsDialog.h"
#include "store/SettingsCatalogue.h"
#include "store/SettingsChecks.h"
#include "support/FirebirdTestDb.h"
#include "support/PageAvailability.h"
#include "support/ScriptedAppTest.h"
#include "support/ScriptedTill.h"
#include "support/SettingsDb.h"
#include "ui/CheckFindings.h"
#include "ui/SettingsBinding.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Right values for the columns the tests change, so that what they find comes
// from the screen alone.
const char* const kRightValues = "update parametros set NFCE_SAT = 0, NFCE_CFOP_PADRAO_VENDA = '5102', "
                                 "NFCE_TOKEN = 'A1B2C3D4E5F6G7H8', NFCE_ID_TOKEN = '000001', "
                                 "NFCE_SERIE = '1', HABILITA_MESA = 0, HABILITA_IMP_COZ = 1;";

// Gives the captions in the same order as the findings, so an index into the result is the row a
// dialog would return; failure messages also print it joined with '|'.
QStringList captionsOf(const QList<pdv::FindingEntry>& findings)
{
    QStringList captions;
    for (const pdv::FindingEntry& f : findings)
        captions << f.caption;
    return captions;
}

} // namespace

// Each test reads what the fake dialogs recorded (errors, findings lists, boxes) through
// m_dialogs, and whether the program ended through m_app.
class TestConferirWindow : public ScriptedAppTest
{
    Q_OBJECT
private slots:
    void initTestCase();

    void listShowsWhatIsOnScreen_data();
    void listShowsWhatIsOnScreen();
    void choosingAFindingGoesToItsControl();
    void withdrawnPageIsNamedNotShown();
    void savingIsNotBlockedByFindings();
    void refusedBeforeTheSettingsAreLoaded();

    void dialogChoosesByEnterAndDoubleClick_data();
    void dialogChoosesByEnterAndDoubleClick();
    void dialogSaysWhenNothingWasFound();

private:
    std::unique_ptr<TForm1> openWindow(const QString& extraSql = QString());
    // Presses "Conferir": true when it showed a list, without an error and
    // without asking the back office.
    bool pressConferir(TForm1& form);
    // The finding of the last list with this caption, or null.
    pdv::FindingEntry* findingFor(const QString& caption);

    // One database, created once and shared by every test, so each window first puts back the
    // right values before it opens.
    QString m_db;
    // The scripted till increments this through a pointer; openWindow sets it to zero for each new
    // window.
    int m_backofficeAsked = 0;
};

void TestConferirWindow::initTestCase()
{
    m_db = SettingsDb::create("set_conferir_window");
}

std::unique_ptr<TForm1> TestConferirWindow::openWindow(const QString& extraSql)
{
    // The right values go first so that extraSql can override them, and so that the 6102 saved by
    // savingIsNotBlockedByFindings does not reach later tests.
    FirebirdTestDb::run(m_db, QString::fromLatin1(kRightValues) + extraSql);
    m_backofficeAsked = 0;
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(m_db);
    setup.till = [this] {
        auto till = std::make_unique<ScriptedTill>();
        // The scripted till reports this path as missing, which gives the kitchen printer's port a
        // finding in withdrawnPageIsNamedNotShown.
        till->paths.insert(QStringLiteral("/dev/nenhuma"), store::PathKind::Missing);
        till->backofficeAsked = &m_backofficeAsked;
        return till;
    };
    auto form = std::make_unique<TForm1>(setup);
    // Conferir needs loaded settings; refusedBeforeTheSettingsAreLoaded leaves this step out and
    // gets an error instead of a list.
    SettingsDb::pickFirebird(*form);
    return form;
}

bool TestConferirWindow::pressConferir(TForm1& form)
{
    // Counting the lists beforehand makes a press that shows no list, or two lists, fail.
    const int before = int(m_dialogs->findingsLists.size());
    QTest::mouseClick(form.BtnConferir, Qt::LeftButton);
    // QCOMPARE returns from the function it sits in, so the lambda keeps a failed comparison
    // inside it and the method reports the failure as false through currentTestFailed.
    [&] {
        QCOMPARE(m_dialogs->errors().join(u'|'), QString());
        QCOMPARE(int(m_dialogs->findingsLists.size()), before + 1);
        QCOMPARE(m_backofficeAsked, 0); // "Testar" does that
    }();
    return !QTest::currentTestFailed();
}

pdv::FindingEntry* TestConferirWindow::findingFor(const QString& caption)
{
    // Only the last recorded list is searched, so a finding from an earlier press is never taken
    // for a new one.
    for (pdv::FindingEntry& f : m_dialogs->findingsLists.last().findings)
        if (f.caption == caption)
            return &f;
    return nullptr;
}

// Each row names a column, a value typed into its control, the severity it must draw and a piece
// of text its message must contain.
void TestConferirWindow::listShowsWhatIsOnScreen_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("severity");
    QTest::addColumn<QString>("inMessage");

    QTest::newRow("CFOP outside sale") << "NFCE_CFOP_PADRAO_VENDA"
                                       << "6102" << int(pdv::FindingEntry::Critical) << "6102";
    // Rejection 725: NFC-e refuses it.
    QTest::newRow("CFOP NFC-e refuses") << "NFCE_CFOP_PADRAO_VENDA"
                                        << "5999" << int(pdv::FindingEntry::Critical) << "5999";
    // A secret is described, never shown.
    QTest::newRow("CSC too short") << "NFCE_TOKEN"
                                   << "ABC123" << int(pdv::FindingEntry::Critical) << "6 caracteres";
    QTest::newRow("series not a number") << "NFCE_SERIE"
                                         << "A1" << int(pdv::FindingEntry::Critical) << "A1";
}

void TestConferirWindow::listShowsWhatIsOnScreen()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(int, severity);
    QFETCH(QString, inMessage);
    // The catalogue entry supplies the caption to look for, the control and whether the column is
    // secret.
    const store::Column& entry = store::column(column);
    auto form = openWindow();
    const SettingsDb::Row stored = SettingsDb::onlyRow(m_db);

    // With the right values stored and shown, there must be no finding for this caption before
    // anything is typed.
    QVERIFY(pressConferir(*form));
    QVERIFY2(!findingFor(entry.captionText()),
             qPrintable(captionsOf(m_dialogs->findingsLists.last().findings).join(u'|')));

    // Every data row names a column whose control is a line edit.
    auto* edit = qobject_cast<QLineEdit*>(ui::controlOf(*form, entry));
    QVERIFY(edit);
    edit->setText(typed);
    QVERIFY(pressConferir(*form));
    const pdv::FindingEntry* found = findingFor(entry.captionText());
    QVERIFY2(found, qPrintable(captionsOf(m_dialogs->findingsLists.last().findings).join(u'|')));
    QCOMPARE(int(found->severity), severity);
    // All the columns in the data rows are reported on the NFC-e page.
    QCOMPARE(found->page, QStringLiteral("Parâmetros NFCe"));
    QVERIFY2(found->message.contains(inMessage), qPrintable(found->message));
    // For the CSC row, "ABC123" must not appear, while its length, 6, does.
    if (entry.secret)
        QVERIFY2(!found->message.contains(typed), qPrintable(found->message));
    QVERIFY(!m_dialogs->findingsLists.last().summary.isEmpty());

    // Fixed on screen, checked again: gone, and nothing was ever written.
    edit->setText(stored.value(column));
    QVERIFY(pressConferir(*form));
    QVERIFY(!findingFor(entry.captionText()));
    QCOMPARE(SettingsDb::onlyRow(m_db), stored);
}

void TestConferirWindow::choosingAFindingGoesToItsControl()
{
    auto form = openWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Starting on another page makes the move to the NFC-e page visible.
    form->PG->setCurrentIndex(int(store::Page::Configuracoes));
    form->edtCFOPPadrao->setText(QStringLiteral("6102"));
    // The fake list answers as if the user chose the CFOP finding; its index comes from the
    // captions in the order shown.
    m_dialogs->onShowFindings = [](const FakeDialogs::FindingsList& list) {
        return int(captionsOf(list.findings).indexOf(QStringLiteral("CFOP Padrão")));
    };
    QVERIFY(pressConferir(*form));
    QCOMPARE(form->PG->currentIndex(), int(store::Page::Nfce));
    // The focus arrives through the event loop, so it is polled rather than read at once.
    QTRY_VERIFY(form->edtCFOPPadrao->hasFocus());
    // The NFC-e page is available, so no box is needed, unlike when the page is withdrawn.
    QCOMPARE(m_dialogs->boxes.size(), 0);
}

// The kitchen printer's port is checked while its switch is on, also when the
// tables page is withdrawn: the list says so, and choosing it keeps the page hidden.
void TestConferirWindow::withdrawnPageIsNamedNotShown()
{
    // These values leave the tables page unavailable, as checked below, and point the port at the
    // path the till reports as missing.
    auto form = openWindow(QStringLiteral("update parametros set HABILITA_MESA = 1, HABILITA_IMP_COZ = 0, "
                                          "IMPRESSORA_COZINHA_PORTA = '/dev/nenhuma';"));
    const store::Column& port = store::column(QStringLiteral("IMPRESSORA_COZINHA_PORTA"));
    form->PG->setCurrentIndex(int(store::Page::Pdv));
    // The availability of every page is kept so that choosing the finding can be shown to change
    // none of it.
    const Pages before = availability(*form->PG);
    QVERIFY(!before[int(store::Page::Mesas)]);
    m_dialogs->onShowFindings = [&](const FakeDialogs::FindingsList& list) {
        return int(captionsOf(list.findings).indexOf(port.captionText()));
    };
    QVERIFY(pressConferir(*form));
    const pdv::FindingEntry* found = findingFor(port.captionText());
    QVERIFY2(found, qPrintable(captionsOf(m_dialogs->findingsLists.last().findings).join(u'|')));
    QCOMPARE(found->page, QStringLiteral("Comandas / Mesas (indisponível)"));
    // Instead of showing the withdrawn page, one information box names it.
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.first().kind, FakeDialogs::Box::Information);
    QVERIFY2(m_dialogs->boxes.first().text.contains(QStringLiteral("Comandas / Mesas")),
             qPrintable(m_dialogs->boxes.first().text));
    // The current page stays where it was, so the hidden page is never shown.
    QCOMPARE(form->PG->currentIndex(), int(store::Page::Pdv));
    QCOMPARE(availability(*form->PG), before);
}

void TestConferirWindow::savingIsNotBlockedByFindings()
{
    auto form = openWindow();
    form->edtCFOPPadrao->setText(QStringLiteral("6102"));
    QVERIFY(pressConferir(*form));
    QVERIFY(findingFor(QStringLiteral("CFOP Padrão")));
    // Saving goes ahead with a critical finding listed: no error, the program ends and the typed
    // CFOP is stored.
    QTest::mouseClick(form->BtnOk1, Qt::LeftButton);
    QCOMPARE(m_dialogs->errors().join(u'|'), QString());
    QVERIFY(m_app->terminated());
    QCOMPARE(SettingsDb::onlyRow(m_db).value(QStringLiteral("NFCE_CFOP_PADRAO_VENDA")),
             QStringLiteral("6102"));
}

// Values of another database, or half loaded, are not what the till would use.
void TestConferirWindow::refusedBeforeTheSettingsAreLoaded()
{
    // No pickFirebird here, so the settings are never loaded.
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(m_db);
    // Counts how many tills the form makes; zero shows the refusal comes before any till is made.
    int tills = 0;
    setup.till = [&tills] {
        ++tills;
        return std::make_unique<ScriptedTill>();
    };
    TForm1 form(setup);
    QTest::mouseClick(form.BtnConferir, Qt::LeftButton);
    QCOMPARE(m_dialogs->errors().size(), 1);
    QVERIFY2(m_dialogs->errors().first().contains(QStringLiteral("não foram carregadas")),
             qPrintable(m_dialogs->errors().first()));
    QCOMPARE(m_dialogs->findingsLists.size(), 0);
    QCOMPARE(tills, 0);
}

// The chosen row is -1 for Escape, which chooses nothing.
void TestConferirWindow::dialogChoosesByEnterAndDoubleClick_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");
    QTest::newRow("Enter on the first") << "enter" << 0;
    QTest::newRow("Return on the second") << "return" << 1;
    QTest::newRow("double click on the third") << "double click" << 2;
    QTest::newRow("Escape") << "escape" << -1;
}

void TestConferirWindow::dialogChoosesByEnterAndDoubleClick()
{
    QFETCH(QString, how);
    QFETCH(int, row);
    // One finding for each severity; the second's message holds markup, which the list must show
    // as plain text.
    const QList<pdv::FindingEntry> findings = {
        {pdv::FindingEntry::Critical, QStringLiteral("Parâmetros NFCe"), QStringLiteral("Token"),
         QStringLiteral("CSC (Token): vazio")},
        {pdv::FindingEntry::Warning, QStringLiteral("PDV"), QStringLiteral("Porta"),
         QStringLiteral("<b>COM1</b>")},
        {pdv::FindingEntry::NotChecked, QStringLiteral("PDV"), QStringLiteral("Logo"),
         QStringLiteral("C:\\logo")},
    };
    FindingsDialog dialog(QStringLiteral("1 problema crítico"), findings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 3);
    // Columns are severity, page, caption and message, in that order.
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("PDV"));
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Porta"));
    QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("<b>COM1</b>"));
    // A NotChecked finding is labelled "Não conferido" in the severity column.
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Não conferido"));
    QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
    // The dialog gives the list the focus when shown, so keys reach it without a click.
    QTRY_VERIFY(list->hasFocus());

    if (how == u"enter" || how == u"return") {
        // Enter on the keypad and Return both accept the current row.
        list->setCurrentItem(list->topLevelItem(row));
        QTest::keyClick(list, how == u"enter" ? Qt::Key_Enter : Qt::Key_Return);
    } else if (how == u"double click") {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // As a mouse gives it: a click, then the second press read as a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        QTest::keyClick(list, Qt::Key_Escape);
    }
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), row);
    // A chosen row accepts the dialog; Escape rejects it.
    QCOMPARE(dialog.result(), row >= 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestConferirWindow::dialogSaysWhenNothingWasFound()
{
    // An empty report has no findings, so its summary opens with "Nenhum problema encontrado".
    const QString summary = ui::findingsSummary(store::CheckReport{});
    QVERIFY2(summary.startsWith(QStringLiteral("Nenhum problema encontrado")), qPrintable(summary));
    FindingsDialog dialog(summary, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // With no findings the list is hidden and only the summary label is shown; Return closes the
    // dialog with no row chosen.
    QVERIFY(dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"))->isHidden());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("FindingsSummary"))->text(), summary);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.chosenIndex(), -1);
}

// A full QApplication, since these tests show real windows and dialogs.
QTEST_MAIN(TestConferirWindow)
#include "tst_conferir_window.moc"
