// An end signal that comes while a message box or a picker is open: it is read
// on the main loop, the dialog closes as if cancelled (the input keeps its
// text), the program's end is requested, and no dialog opens after it. The
// signals are blocked before the application object, as the program does.
#include "platform/app/Application.h"
#include "platform/app/EndSignals.h"
#include "platform/dialogs/QtDialogs.h"
#include "platform/dialogs/TOpenDialog.h"
#include "support/ModalScript.h"
#include "ui/Pickers.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

class TestEndSignals : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void openDialogEnds_data();
    void openDialogEnds();
};

// Once the end is requested, the main thread's loops stay stopped: a new row
// starts from a fresh application loop, as a new process would.
void TestEndSignals::cleanup()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void TestEndSignals::openDialogEnds_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("dialog");
    const QList<std::pair<int, const char*>> signalNumbers{
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [number, name] : signalNumbers)
        for (const char* dialog : {"error box", "information box", "plain box", "question", "folder picker",
                                   "file picker", "certificate picker"})
            QTest::addRow("%s, %s", name, dialog) << number << QString::fromLatin1(dialog);
}

void TestEndSignals::openDialogEnds()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, dialog);

    QtDialogs dialogs;
    pdv::Application app(dialogs);
    QList<int> received;
    pdv::EndSignals endSignals([&](int number) {
        received << number;
        app.terminateAll();
    });

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QLineEdit input(folder.path());
    QString opened;
    bool stillOpen = false;
    ModalScript script;
    script.when<QDialog>([&](QDialog* open) {
        opened = QString::fromLatin1(open->metaObject()->className());
        QCOMPARE(::kill(::getpid(), signalNumber), 0);
        // Should the signal not end it, the dialog goes away some time later,
        // so that the test fails instead of waiting for ever.
        QTimer::singleShot(10000, open, [&stillOpen, open] {
            stillOpen = true;
            open->reject();
        });
    });
    script.start();

    QString answer = QStringLiteral("nothing");
    if (dialog == "error box") {
        dialogs.showError(app.title(), QStringLiteral("Falhou."));
    } else if (dialog == "information box") {
        dialogs.showInformation(QStringLiteral("Conectado."));
    } else if (dialog == "plain box") {
        dialogs.showPlain(QStringLiteral("Pronto."));
    } else if (dialog == "question") {
        if (dialogs.askYesNo(QStringLiteral("Confirm"), QStringLiteral("Create it?")))
            answer = QStringLiteral("yes");
    } else if (dialog == "folder picker") {
        pickers::pickFolder(dialogs, &input);
    } else if (dialog == "file picker") {
        TOpenDialog openDialog;
        pickers::pickFile(dialogs, openDialog, &input);
    } else {
        const int chosen = dialogs.selectCertificate(
            QStringLiteral("Selecione um Certificado"), QStringLiteral("Selecione o Certificado:"),
            {{QStringLiteral("LOJA TESTE LTDA"), QStringLiteral("Loja Teste"), QDate(2030, 1, 1)}});
        if (chosen >= 0)
            answer = QString::number(chosen);
    }

    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QVERIFY(!opened.isEmpty());
    QVERIFY(!stillOpen);
    QCOMPARE(received, QList<int>{signalNumber});
    QVERIFY(app.terminated());
    QCOMPARE(answer, QStringLiteral("nothing"));
    QCOMPARE(input.text(), folder.path());

    // Ending: a box that some code still opens returns at once, unseen.
    bool seen = false;
    ModalScript later(2000);
    later.when<QDialog>([&](QDialog* open) {
        seen = true;
        open->reject();
    });
    later.start();
    dialogs.showError(app.title(), QStringLiteral("Depois do fim."));
    QVERIFY(!seen);
}

int main(int argc, char* argv[])
{
    pdv::blockEndSignals();
    QApplication application(argc, argv);
    TestEndSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_end_signals.moc"
