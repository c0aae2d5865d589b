// Every message box of the program shows its text as plain text: a value that
// looks like markup ("<b>5</b>" typed into an input, or quoted back by the
// database) is shown as it is, never as a bold 5.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/dialogs/CertificateDialog.h"
#include "platform/dialogs/QtDialogs.h"
#include "support/ModalScript.h"
#include "support/SettingsDb.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {

// What a box shows: its text and the format its label renders it in.
struct Shown
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

Shown shownBy(QMessageBox* box)
{
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? Shown{label->text(), label->textFormat()} : Shown{};
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void everyBoxIsPlainText_data();
    void everyBoxIsPlainText();
    void certificateChooserTextIsPlainText();
    void valueTypedIntoAnInputShowsLiterally();
};

void TestMessageBoxes::everyBoxIsPlainText_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"error", "information", "plain", "question"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestMessageBoxes::everyBoxIsPlainText()
{
    QFETCH(QString, kind);
    QtDialogs dialogs;
    pdv::Application app(dialogs);
    const QString text = QStringLiteral("'<b>5</b>' & <i>nada</i><br>fim");

    Shown shown;
    ModalScript script;
    script.when<QMessageBox>([&](QMessageBox* box) {
        shown = shownBy(box);
        box->reject();
    });
    script.start();
    if (kind == "error")
        dialogs.showError(app.title(), text);
    else if (kind == "information")
        dialogs.showInformation(text);
    else if (kind == "plain")
        dialogs.showPlain(text);
    else
        dialogs.askYesNo(QStringLiteral("Confirm"), text);

    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.format, Qt::PlainText);
}

void TestMessageBoxes::certificateChooserTextIsPlainText()
{
    const QString text = QStringLiteral("<b>Selecione</b>");
    CertificateDialog dialog(QStringLiteral("Selecione um Certificado"), text, {});
    QLabel* label = nullptr;
    for (QLabel* candidate : dialog.findChildren<QLabel*>())
        if (candidate->text() == text)
            label = candidate;
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

// The default error report of a failed save, on the real window and database.
void TestMessageBoxes::valueTypedIntoAnInputShowsLiterally()
{
    QtDialogs dialogs;
    pdv::Application app(dialogs);
    const QString db = SettingsDb::create("message_box_markup");
    const SettingsDb::Row before = SettingsDb::onlyRow(db);
    auto form = SettingsDb::openWindow(db);
    form->show();
    form->EdtBalVel->setText(QStringLiteral("<b>5</b>"));

    Shown shown;
    QString caption;
    ModalScript script;
    script.when<QMessageBox>([&](QMessageBox* box) {
        shown = shownBy(box);
        caption = box->windowTitle();
        box->accept();
    });
    script.start();
    form->BtnOk1->click();

    QVERIFY2(script.stuckAt().isEmpty(), qPrintable(script.stuckAt()));
    QCOMPARE(caption, app.title());
    QCOMPARE(shown.text, QStringLiteral("'<b>5</b>' is not a valid integer value.\n\nCampo \"Velocidade\" na "
                                        "página \"PDV\", coluna BALANCA_VELOCIDADE."));
    QCOMPARE(shown.format, Qt::PlainText);
    QVERIFY(!app.terminated());
    QCOMPARE(SettingsDb::onlyRow(db), before);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_message_boxes.moc"
