// The pickers reached through the window's own buttons, as the technician
// clicks them: each button fills its own input, errors end in the error box.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/NssTestStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Checks that each picker button of the settings window writes the chosen folder, file or
// certificate serial into its own input, by clicking the buttons of a TForm1 whose dialogs are
// answered by FakeDialogs callbacks. init builds a fresh temporary root, dialogs, Application and
// form for every test, and cleanup destroys them in reverse order: form, then application, then
// directory. Each test sets its dialog callbacks before clicking, then reads the error boxes and
// inputs back.
class TestPickersWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderButtonFillsItsInput_data();
    void folderButtonFillsItsInput();
    void folderCreationErrorIsReported();
    void logoButtonFillsLogoInput();
    void certificateButtonFillsSerial();

private:
    QToolButton* button(const char* name) const
    {
        return m_form->findChild<QToolButton*>(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> m_root;
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
};

void TestPickersWindow::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The member outlives each test, so reassigning it drops callbacks and recorded boxes left by
    // the previous test before the Application is built on it.
    m_dialogs = FakeDialogs();
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    m_form = std::make_unique<TForm1>();
}

void TestPickersWindow::cleanup()
{
    // The form goes first because it was created after the Application and may rely on it while
    // being destroyed.
    m_form.reset();
    m_app.reset();
    m_root.reset();
}

void TestPickersWindow::folderButtonFillsItsInput_data()
{
    // Each row pairs a button's object name with the single input that button must fill.
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("inputName");
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "NFCeCancelados";
    QTest::newRow("SpeedButton2") << "SpeedButton2"
                                  << "NFCeContigencias";
    QTest::newRow("SpeedButton3") << "SpeedButton3"
                                  << "NFCeTransmitidos";
    QTest::newRow("SpeedButton4") << "SpeedButton4"
                                  << "NFCeValidadas";
    QTest::newRow("SpeedButton5") << "SpeedButton5"
                                  << "NFCePDF";
    QTest::newRow("SpeedButton8") << "SpeedButton8"
                                  << "XMLComprovante";
    QTest::newRow("SpeedButton6") << "SpeedButton6"
                                  << "edtImgProduto";
}

void TestPickersWindow::folderButtonFillsItsInput()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, inputName);
    auto* input = m_form->findChild<TEdit*>(inputName);
    QVERIFY(input);
    // The input takes at most 255 typed characters, so the test checks that a longer picked path
    // still lands whole.
    QCOMPARE(input->maxLength(), 255);
    const QString before = m_root->filePath(QStringLiteral("antes"));
    input->setText(before);

    // Deeper than the 255 characters that can be typed into the input.
    QString typed = m_root->path();
    // Appends "/<input>_<i>" segments, e.g. "/NFCePDF_0", "/NFCePDF_1", until the path passes 300
    // characters.
    for (int i = 0; typed.size() <= 300; ++i)
        typed += QStringLiteral("/%1_%2").arg(inputName).arg(i);
    QStringList starts;
    m_dialogs.onSelectDirectory = [&](const QString&, const QString& start) {
        starts << start;
        return typed;
    };
    // Answering yes to every question, the folder that does not exist yet is expected to exist
    // after the click.
    m_dialogs.onAskYesNo = [](const QString&) { return true; };
    m_form->findChild<QToolButton*>(buttonName)->click();

    QCOMPARE(m_dialogs.errors(), QStringList());
    // The folder dialog must open exactly once, starting at the input's previous text.
    QCOMPARE(starts, QStringList{before});
    QVERIFY(QFileInfo(typed).isDir());
    QCOMPARE(input->text(), typed);
    // No other input was touched.
    const QList<TEdit*> edits = m_form->findChildren<TEdit*>();
    for (TEdit* other : edits)
        if (other != input)
            QVERIFY2(other->text() != typed, qPrintable(other->objectName()));
}

void TestPickersWindow::folderCreationErrorIsReported()
{
    m_form->NFCePDF->setText(QStringLiteral("/pdf"));
    // The picker returns "pdfs"; the click must raise one creation error captioned with the
    // application title and leave "/pdf" in the input.
    m_dialogs.onSelectDirectory = [](const QString&, const QString&) { return QStringLiteral("pdfs"); };
    m_dialogs.onAskYesNo = [](const QString&) { return true; };
    button("SpeedButton5")->click();
    QCOMPARE(m_dialogs.errors(), QStringList{QStringLiteral("Unable to create directory.")});
    QCOMPARE(m_dialogs.boxes.last().caption, pdv::Application::instance().title());
    QCOMPARE(m_form->NFCePDF->text(), QStringLiteral("/pdf"));
}

void TestPickersWindow::logoButtonFillsLogoInput()
{
    m_form->edit_logo->setText(QStringLiteral("/imagens/logo.bmp"));
    QStringList starts;
    m_dialogs.onOpenFile = [&](const QString& last) {
        starts << last;
        return QStringLiteral("/imagens/nova.png");
    };
    button("btn1")->click();
    button("btn1")->click();
    // The first dialog starts empty despite the logo path in the input; the second starts at the
    // file the first one picked.
    QCOMPARE(starts, QStringList({QString(), QStringLiteral("/imagens/nova.png")}));
    QCOMPARE(m_form->edit_logo->text(), QStringLiteral("/imagens/nova.png"));
}

void TestPickersWindow::certificateButtonFillsSerial()
{
    NssTestStore store;
    try {
        store.create();
        // Serial 200 is 0xC8, which the input is expected to show as "00C8".
        store.addWithKey(QStringLiteral("Loja"), QStringLiteral("CN=Loja"), 200);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    const QByteArray savedHome = qgetenv("HOME");
    // The certificate picker is expected to find the test store through HOME.
    qputenv("HOME", store.home().toLocal8Bit());
    m_dialogs.onSelectCertificate = [](const QString&, const QString&,
                                       const QList<pdv::CertificateEntry>& list) {
        // Picks the first entry only when exactly one certificate is listed, otherwise returns -1.
        return list.size() == 1 ? 0 : -1;
    };
    button("sSpeedButton1")->click();
    const QString chosen = m_form->edtNumeroSerieCertificado->text();

    // The store gone: the error box, the input as it was.
    qputenv("HOME", m_root->path().toLocal8Bit());
    button("sSpeedButton1")->click();
    const QString afterError = m_form->edtNumeroSerieCertificado->text();
    // HOME is restored before any comparison, since a failing QCOMPARE returns early and would
    // leave it changed for later tests.
    qputenv("HOME", savedHome);

    QCOMPARE(chosen, QStringLiteral("00C8"));
    QCOMPARE(m_dialogs.errors().size(), 1);
    QVERIFY(m_dialogs.errors().first().startsWith(QStringLiteral("Não foi possível abrir o repositório")));
    QCOMPARE(afterError, QStringLiteral("00C8"));
}

QTEST_MAIN(TestPickersWindow)
#include "tst_pickers_window.moc"
