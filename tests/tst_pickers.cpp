// The folder and logo pickers with scripted dialogs.
#include "controls/UNovosComponentes.h"
#include "controls/WholeText.h"
#include "platform/app/Application.h"
#include "platform/dialogs/TOpenDialog.h"
#include "support/FakeDialogs.h"
#include "ui/Pickers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// This is the exact text the picker must pass to the yes/no question before creating a missing
// folder.
const QString question = QStringLiteral("The specified directory does not exist. Create it?");

// A folder path longer than the 255 characters a path input takes by typing.
QString longPath(const QString& root)
{
    // Appends segments "/pasta_N_" plus 50 'x' until the length passes 300. For example, a
    // 20-character root gives 20 + 59·4 = 256, which is still ≤ 300, so a fifth segment makes it
    // 315.
    QString path = root;
    for (int i = 0; path.size() <= 300; ++i)
        path += u'/' + QStringLiteral("pasta_%1_").arg(i) + QString(50, u'x');
    return path;
}

// Runs the tests from a scratch current folder, where relative names land.
class CurrentFolder
{
public:
    // Saves the process's current folder and switches to path; the destructor switches back.
    // Relative names typed in the picker therefore resolve inside the scratch folder.
    explicit CurrentFolder(const QString& path) : m_saved(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

} // namespace

// These tests run the folder and file pickers against FakeDialogs, whose callbacks script each
// dialog's answer and record what the picker asked.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderStartsAtInputOrProgramFolder_data();
    void folderStartsAtInputOrProgramFolder();
    void existingFolderIsTakenWithoutQuestion();
    void missingFolderCreatedWithParentsOnYes();
    void noReturnsToTheDialog();
    void longPathLandsWhole();
    void unableToCreateDirectory_data();
    void unableToCreateDirectory();
    void otherCreationFailuresAreSilent();

    void logoFileRemembersLastChoice();

private:
    // Scratch tree for every test. It is reset after m_current, so the process is no longer inside
    // it when it is removed.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CurrentFolder> m_current;
    // The fakes are created before the Application that is given them and deleted after it, in
    // cleanup's reverse order.
    FakeDialogs* m_dialogs = nullptr;
    pdv::Application* m_app = nullptr;
    TEdit* m_input = nullptr;
};

void TestPickers::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Makes the "cwd" subfolder, which becomes the current folder, so unableToCreateDirectory can
    // check that it stays empty.
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("cwd"))));
    m_current = std::make_unique<CurrentFolder>(m_root->filePath(QStringLiteral("cwd")));
    m_dialogs = new FakeDialogs;
    m_app = new pdv::Application(*m_dialogs);
    m_input = new TEdit;
    m_input->setMaxLength(255); // as the window's path inputs
}

void TestPickers::cleanup()
{
    delete m_input;
    delete m_app;
    delete m_dialogs;
    m_current.reset();
    m_root.reset();
}

// An empty input starts the dialog at the program's folder. Any other text starts it at that exact
// text, even a missing path or blanks.
void TestPickers::folderStartsAtInputOrProgramFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("programFolder");
    QTest::newRow("empty input") << QString() << true;
    QTest::newRow("existing folder") << QDir::tempPath() << false;
    QTest::newRow("missing folder") << "/nao/existe/pasta" << false;
    QTest::newRow("blanks count as text") << "  " << false;
}

void TestPickers::folderStartsAtInputOrProgramFolder()
{
    QFETCH(QString, text);
    QFETCH(bool, programFolder);
    m_input->setText(text);
    QStringList titles;
    QStringList starts;
    // Records the title and start folder, then returns nullopt, which acts as a cancel.
    m_dialogs->onSelectDirectory = [&](const QString& title, const QString& start) {
        titles << title;
        starts << start;
        return std::nullopt; // cancel
    };
    pickers::pickFolder(*m_dialogs, m_input);
    // A cancel ends the picker after a single dialog.
    QCOMPARE(titles, QStringList{QStringLiteral("Select Directory")});
    QCOMPARE(starts.first(), programFolder ? QCoreApplication::applicationDirPath() : text);
    QCOMPARE(m_input->text(), text); // cancel changes nothing
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// A folder that already exists replaces the input text with no question asked.
void TestPickers::existingFolderIsTakenWithoutQuestion()
{
    m_input->setText(QStringLiteral("antes"));
    const QString chosen = m_root->path();
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) { return chosen; };
    pickers::pickFolder(*m_dialogs, m_input);
    QCOMPARE(m_input->text(), chosen);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// A missing path several levels deep triggers one question with caption "Confirm". Answering yes
// creates every missing parent and puts the path in the input.
void TestPickers::missingFolderCreatedWithParentsOnYes()
{
    const QString typed = m_root->filePath(QStringLiteral("nfce/xml/canceladas"));
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) { return typed; };
    QStringList asked;
    bool existedWhenAsked = true;
    m_dialogs->onAskYesNo = [&](const QString& text) {
        asked << text;
        // Looks for the top new folder while the question is on screen, to prove nothing is
        // created before the answer.
        existedWhenAsked = QFileInfo::exists(m_root->filePath(QStringLiteral("nfce")));
        return true;
    };
    pickers::pickFolder(*m_dialogs, m_input);
    QCOMPARE(asked, QStringList{question});
    QCOMPARE(m_dialogs->boxes.first().caption, QStringLiteral("Confirm"));
    QVERIFY(!existedWhenAsked); // created only after the answer
    QVERIFY(QFileInfo(typed).isDir());
    QCOMPARE(m_input->text(), typed);
    QVERIFY(m_dialogs->errors().isEmpty());
}

// A "no" reopens the folder dialog instead of ending the picker. First run: the first path gets
// "no" and nothing is made; the second path gets "yes", is created and lands in the input.
void TestPickers::noReturnsToTheDialog()
{
    m_input->setText(QStringLiteral("antes"));
    const QString firstTyped = m_root->filePath(QStringLiteral("primeira/nova"));
    const QString secondTyped = m_root->filePath(QStringLiteral("segunda"));
    int opened = 0;
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) -> std::optional<QString> {
        switch (++opened) {
        case 1:
            return firstTyped;
        case 2:
            return secondTyped;
        default:
            return std::nullopt;
        }
    };
    QStringList answered;
    m_dialogs->onAskYesNo = [&](const QString&) {
        // The first call appends "no" and returns false because the size is 1. The second appends
        // "yes" and returns true.
        answered << (answered.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"));
        return answered.size() > 1;
    };
    pickers::pickFolder(*m_dialogs, m_input);
    QCOMPARE(opened, 2);
    QCOMPARE(answered, QStringList({QStringLiteral("no"), QStringLiteral("yes")}));
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("primeira"))));
    QVERIFY(QFileInfo(secondTyped).isDir());
    QCOMPARE(m_input->text(), secondTyped);

    // No, then cancel: nothing created, nothing changed.
    opened = 0;
    answered.clear();
    m_dialogs->onAskYesNo = [&](const QString&) {
        answered << QStringLiteral("no");
        return false;
    };
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) -> std::optional<QString> {
        if (++opened == 1)
            return firstTyped;
        return std::nullopt;
    };
    pickers::pickFolder(*m_dialogs, m_input);
    // Two dialogs were opened and one question was asked. The input keeps the path set by the
    // first run.
    QCOMPARE(opened, 2);
    QCOMPARE(answered.size(), 1);
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("primeira"))));
    QCOMPARE(m_input->text(), secondTyped);
}

// The picker puts a path longer than 255 characters in the input whole, although the input is
// limited to 255.
void TestPickers::longPathLandsWhole()
{
    const QString typed = longPath(m_root->path());
    QVERIFY(typed.size() > 255);
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) { return typed; };
    m_dialogs->onAskYesNo = [](const QString&) { return true; };
    pickers::pickFolder(*m_dialogs, m_input);
    QVERIFY(QFileInfo(typed).isDir());
    QCOMPARE(m_input->text(), typed);

    // Typing cannot make it longer still, and once shortened below the limit
    // the input takes 255 characters again.
    m_input->setFocus();
    m_input->end(false);
    // Typing at the end is refused, so the text stays exactly the long path.
    QTest::keyClicks(m_input, QStringLiteral("z"));
    QCOMPARE(m_input->text(), typed);
    setWholeText(*m_input, QStringLiteral("/curto"));
    QCOMPARE(m_input->maxLength(), 255);
    // A plain setText of 300 characters keeps only 255, the ordinary limit.
    m_input->setText(QString(300, u'a'));
    QCOMPARE(m_input->text().size(), 255);
}

// An empty name and bare names of three or more characters are refused with an error.
// otherCreationFailuresAreSilent shows that a two-character bare name is not.
void TestPickers::unableToCreateDirectory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty folder name") << QString();
    QTest::newRow("bare name") << "novapasta";
    QTest::newRow("bare name of three characters") << "abc";
}

void TestPickers::unableToCreateDirectory()
{
    QFETCH(QString, typed);
    m_input->setText(QStringLiteral("antes"));
    m_dialogs->onSelectDirectory = [&](const QString&, const QString&) { return typed; };
    m_dialogs->onAskYesNo = [](const QString&) { return true; };
    // The call runs under guard. The expected errors() entry shows the failure reaches the
    // dialogs' error list instead of leaving the test.
    pdv::Application::guard([&] { pickers::pickFolder(*m_dialogs, m_input); });
    QCOMPARE(m_dialogs->errors(), QStringList{QStringLiteral("Unable to create directory.")});
    QCOMPARE(m_input->text(), QStringLiteral("antes"));
    // The current folder is still empty, so the refused name was not created relative to it.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// For each of these paths the picker reports no error and the input takes the typed text, whether
// or not the folder could be made.
void TestPickers::otherCreationFailuresAreSilent()
{
    // An empty file named "arquivo" stops "arquivo/sub" from being created.
    QFile blocker(m_root->filePath(QStringLiteral("arquivo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList typedPaths = {
        m_root->filePath(QStringLiteral("arquivo/sub")), // a file where a parent folder should be
        QStringLiteral("ab"),                            // a bare name too short to be refused
        QStringLiteral("relativa/sub"),                  // relative, with a separator
    };
    for (const QString& typed : typedPaths) {
        // The lambda captures typed by reference; it is rebound on each pass and used only inside
        // the pickFolder call that follows.
        m_dialogs->onSelectDirectory = [&](const QString&, const QString&) { return typed; };
        m_dialogs->onAskYesNo = [](const QString&) { return true; };
        pdv::Application::guard([&] { pickers::pickFolder(*m_dialogs, m_input); });
        QCOMPARE(m_dialogs->errors(), QStringList());
        QCOMPARE(m_input->text(), typed);
    }
    // The relative path was created under the scratch current folder.
    QVERIFY(QFileInfo(QDir::current().filePath(QStringLiteral("relativa/sub"))).isDir());
}

// The same TOpenDialog is passed to every call. Each call's start file, recorded through
// onOpenFile, comes from the file chosen last, not from the input text.
void TestPickers::logoFileRemembersLastChoice()
{
    TOpenDialog openDialog;
    m_input->setText(QStringLiteral("/logo/atual.bmp"));
    QStringList startedFrom;
    std::optional<QString> answer;
    m_dialogs->onOpenFile = [&](const QString& last) {
        startedFrom << last;
        return answer;
    };

    answer = std::nullopt;
    pickers::pickFile(*m_dialogs, openDialog, m_input);
    QCOMPARE(m_input->text(), QStringLiteral("/logo/atual.bmp"));

    // A logo path over 255 characters must also land whole.
    const QString logo = longPath(QStringLiteral("/imagens")) + QStringLiteral("/logo.png");
    answer = logo;
    pickers::pickFile(*m_dialogs, openDialog, m_input);
    QCOMPARE(m_input->text(), logo);

    answer = std::nullopt;
    // Typed text does not become the next start file, as the final comparison shows.
    m_input->setText(QStringLiteral("digitado.png"));
    pickers::pickFile(*m_dialogs, openDialog, m_input);
    QCOMPARE(m_input->text(), QStringLiteral("digitado.png"));

    answer = QStringLiteral("/imagens/outro.png");
    pickers::pickFile(*m_dialogs, openDialog, m_input);
    QCOMPARE(m_input->text(), QStringLiteral("/imagens/outro.png"));

    // The first use starts with no file name whatever the input holds; then
    // always from the file chosen last, a cancel changing nothing.
    QCOMPARE(startedFrom, QStringList({QString(), QString(), logo, logo}));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
