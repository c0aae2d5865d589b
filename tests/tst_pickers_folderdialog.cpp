// The folder picker with the program's real folder dialog, driven on the
// offscreen platform as a technician would use it.
#include "controls/UNovosComponentes.h"
#include "core/Error.h"
#include "platform/app/Application.h"
#include "platform/dialogs/FolderDialog.h"
#include "platform/dialogs/QtDialogs.h"
#include "support/ModalScript.h"
#include "ui/Pickers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Finds the dialog's parts by object name. The helpers return null if a name is not found.
QLineEdit* nameField(FolderDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("folderName"));
}

QTreeView* tree(FolderDialog* dialog)
{
    return dialog->findChild<QTreeView*>(QStringLiteral("folderTree"));
}

QString treeFolder(FolderDialog* dialog)
{
    QTreeView* view = tree(dialog);
    // Assumes the tree's model is a QFileSystemModel, and returns the path of the tree's current
    // row.
    return static_cast<QFileSystemModel*>(view->model())->filePath(view->currentIndex());
}

QPushButton* button(FolderDialog* dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(which);
}

} // namespace

// These tests drive the real FolderDialog through QtDialogs. ModalScript steps act on each modal
// window as it opens, while pickFolder blocks inside it.
class TestFolderDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtStartOrCurrentFolder_data();
    void opensAtStartOrCurrentFolder();
    void typedFolderNoKeepsDialogThenYesCreates();
    void folderPickedInTree();
    void helpDoesNothingAndCancelKeepsInput();
    void failingConfirmationLeavesTheDialog();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    // The current folder before the test, restored in cleanup before the scratch tree is removed.
    QString m_savedCurrent;
    QtDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TEdit> m_input;
};

void TestFolderDialog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char* sub : {"atual", "sub", "outra"})
        QVERIFY(QDir(m_root->path()).mkpath(QLatin1String(sub)));
    m_savedCurrent = QDir::currentPath();
    // "atual" is the current folder, where the dialog opens when the input names no existing
    // folder.
    QDir::setCurrent(m_root->filePath(QStringLiteral("atual")));
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    m_input = std::make_unique<TEdit>();
    m_input->setMaxLength(255);
}

void TestFolderDialog::cleanup()
{
    m_input.reset();
    m_app.reset();
    QDir::setCurrent(m_savedCurrent);
    m_root.reset();
}

void TestFolderDialog::opensAtStartOrCurrentFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opensAt"); // relative to the scratch root
    QTest::newRow("existing folder") << "<root>/sub"
                                     << "sub";
    // Resolved against the current folder "atual", so it names the scratch root's "outra".
    QTest::newRow("relative existing folder") << "../outra"
                                              << "outra";
    QTest::newRow("missing folder") << "<root>/nao/existe"
                                    << "atual";
    QTest::newRow("blanks") << "   "
                            << "atual";
}

void TestFolderDialog::opensAtStartOrCurrentFolder()
{
    QFETCH(QString, text);
    QFETCH(QString, opensAt);
    text.replace(QStringLiteral("<root>"), m_root->path());
    // Canonical paths resolve "..", so a path written differently still compares equal.
    const QString expected = QFileInfo(m_root->filePath(opensAt)).canonicalFilePath();
    m_input->setText(text);

    QString title;
    QString field;
    QString inTree;
    ModalScript script;
    // Records what the dialog showed on opening, both in the name field and in the tree, then
    // cancels.
    script.when<FolderDialog>([&](FolderDialog* dialog) {
        title = dialog->windowTitle();
        field = nameField(dialog)->text();
        inTree = treeFolder(dialog);
        button(dialog, QDialogButtonBox::Cancel)->click();
    });
    // The script is started before pickFolder, which does not return until the dialog closes.
    script.start();
    pickers::pickFolder(m_dialogs, m_input.get());

    // A non-empty stuckAt() is reported as the failure message.
    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QCOMPARE(title, QStringLiteral("Select Directory"));
    QCOMPARE(QFileInfo(field).canonicalFilePath(), expected);
    QCOMPARE(QFileInfo(inTree).canonicalFilePath(), expected);
    QCOMPARE(m_input->text(), text);
}

// Types a missing path and presses OK, then answers "No": the same dialog stays open with the text
// kept and nothing created. Return in the field then confirms again, and "Yes" creates the folder.
void TestFolderDialog::typedFolderNoKeepsDialogThenYesCreates()
{
    m_input->setText(m_root->path());
    const QString typed = m_root->filePath(QStringLiteral("nfce/xml/transmitidas"));

    FolderDialog* first = nullptr;
    FolderDialog* afterNo = nullptr;
    QString question;
    QString caption;
    QString keptText;
    bool existedAfterNo = true;
    ModalScript script;
    script
        .when<FolderDialog>([&](FolderDialog* dialog) {
            first = dialog;
            QLineEdit* field = nameField(dialog);
            field->selectAll();
            QTest::keyClicks(field, typed);
            button(dialog, QDialogButtonBox::Ok)->click();
        })
        .when<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            caption = box->windowTitle();
            box->button(QMessageBox::No)->click();
        })
        .when<FolderDialog>([&](FolderDialog* dialog) {
            afterNo = dialog;
            keptText = nameField(dialog)->text();
            existedAfterNo = QFileInfo::exists(m_root->filePath(QStringLiteral("nfce")));
            QTest::keyClick(nameField(dialog), Qt::Key_Return);
        })
        .when<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    script.start();
    pickers::pickFolder(m_dialogs, m_input.get());

    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QCOMPARE(question, QStringLiteral("The specified directory does not exist. Create it?"));
    QCOMPARE(caption, QStringLiteral("Confirm"));
    QVERIFY(afterNo == first); // the same dialog, still open
    QCOMPARE(keptText, typed);
    QVERIFY(!existedAfterNo);
    QVERIFY(QFileInfo(typed).isDir());
    QCOMPARE(m_input->text(), typed);
}

// A click on a folder row fills the name field in native separators. Since the folder exists, OK
// takes it without a question.
void TestFolderDialog::folderPickedInTree()
{
    m_input->setText(m_root->path());
    const QString wanted = QFileInfo(m_root->filePath(QStringLiteral("outra"))).canonicalFilePath();
    QString fieldAfterClick;
    int questions = 0;
    ModalScript script;
    script
        .when<FolderDialog>([&](FolderDialog* dialog) {
            QTreeView* view = tree(dialog);
            auto* model = static_cast<QFileSystemModel*>(view->model());
            const QModelIndex index = model->index(wanted);
            view->scrollTo(index);
            // QFileSystemModel fills rows asynchronously, so this waits until the row has a place
            // on screen before clicking it.
            QTRY_VERIFY(view->visualRect(index).isValid());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            fieldAfterClick = nameField(dialog)->text();
            button(dialog, QDialogButtonBox::Ok)->click();
        })
        .when<QMessageBox>(
            [&](QMessageBox* box) {
                // Counted to show the question never appears; the label names the step.
                ++questions; // not expected: the folder exists
                box->button(QMessageBox::No)->click();
            },
            QStringLiteral("no question"));
    script.start();
    pickers::pickFolder(m_dialogs, m_input.get());

    QCOMPARE(fieldAfterClick, QDir::toNativeSeparators(wanted));
    QCOMPARE(questions, 0);
    QCOMPARE(m_input->text(), QDir::toNativeSeparators(wanted));
}

// Help neither closes the dialog nor creates the typed folder. Cancel afterwards leaves the input
// as it was.
void TestFolderDialog::helpDoesNothingAndCancelKeepsInput()
{
    m_input->setText(QStringLiteral("/onde/estava"));
    bool openAfterHelp = false;
    ModalScript script;
    script.when<FolderDialog>([&](FolderDialog* dialog) {
        nameField(dialog)->setText(m_root->filePath(QStringLiteral("nao/criar")));
        button(dialog, QDialogButtonBox::Help)->click();
        // Lets any queued reaction to Help run before checking that the dialog is still the active
        // modal window.
        QCoreApplication::processEvents();
        openAfterHelp = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        button(dialog, QDialogButtonBox::Cancel)->click();
    });
    script.start();
    pickers::pickFolder(m_dialogs, m_input.get());

    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QVERIFY(openAfterHelp);
    QCOMPARE(m_input->text(), QStringLiteral("/onde/estava"));
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("nao"))));
}

// The confirmation runs inside a button's signal: what it throws must come
// back out of exec(), not through Qt.
void TestFolderDialog::failingConfirmationLeavesTheDialog()
{
    // Built directly with a confirmation that always throws, so OK's handler throws; exec() must
    // throw pdv::Error and leave the dialog hidden.
    FolderDialog dialog(QStringLiteral("Select Directory"), m_root->path(),
                        [](const QString&) -> bool { throw pdv::Error(QStringLiteral("falhou")); });
    ModalScript script;
    script.when<FolderDialog>([](FolderDialog* d) { button(d, QDialogButtonBox::Ok)->click(); });
    script.start();
    QVERIFY_THROWS_EXCEPTION(pdv::Error, dialog.exec());
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestFolderDialog)
#include "tst_pickers_folderdialog.moc"
