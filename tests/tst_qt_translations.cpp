// Qt's own texts in the window are Portuguese whatever the locale: the context
// menu of a real edit box of the settings window, under an English locale,
// shows Qt's pt_BR catalogue, as the program installs it at start.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/app/QtTranslations.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>
#include <memory>

class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void editContextMenu_data();
    void editContextMenu();

private:
    FakeDialogs m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
};

void TestQtTranslations::initTestCase()
{
    // A till set up in English, or with no locale at all, still gets Portuguese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(pdv::installQtTranslations(*QCoreApplication::instance()),
             "Qt's pt_BR catalogue (qt6-translations-l10n) was not found");
    m_app = std::make_unique<pdv::Application>(m_dialogs);
    TForm1Setup setup;
    setup.profiles = {};
    m_form = std::make_unique<TForm1>(setup);
}

void TestQtTranslations::cleanupTestCase()
{
    m_form.reset();
    m_app.reset();
}

void TestQtTranslations::editContextMenu_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    // Some boxes of different pages, with a text so that every entry applies.
    QTest::newRow("NFC-e token") << "edtToken"
                                 << "ABC123";
    QTest::newRow("printer port") << "edtImpPort"
                                  << "COM1";
}

void TestQtTranslations::editContextMenu()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    auto* box = m_form->findChild<TEdit*>(edit);
    QVERIFY2(box, qPrintable(edit));
    box->setText(text);
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    const QStringList portuguese{"Desfazer", "Refazer", "Recortar",       "Copiar",
                                 "Colar",    "Excluir", "Selecionar tudo"};
    QCOMPARE(entries, portuguese);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
