// The settings window on a screen smaller than itself, framed by a real window
// manager on a private X server: a 1024x600 till screen, or 1280x1024 at a
// scale factor of 1.5 (PDV_SMALL_SCREEN=scaled). Its frame's top-left corner
// stays on the screen, "Con&ferir", "&Salvar" and "&Cancelar" stay in view
// within the panel's bevel, however often the window is fitted, and every
// control of a setting can be brought into view (the pages scroll).
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/SettingsCatalogue.h"
#include "support/FakeDialogs.h"
#include "support/XSession.h"
#include "ui/ControlPlace.h"
#include "ui/SettingsBinding.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

namespace {

QRect globalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowStaysOnTheScreen();
    void buttonsStayInView();
    void everyControlCanBeReached();

private:
    // Leaving an input runs its exit handler; a box it raises is recorded.
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<pdv::Application> m_app;
    std::unique_ptr<TForm1> m_form;
    QRect m_area;
};

void TestSmallScreen::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    m_app = std::make_unique<pdv::Application>(*m_dialogs);
    m_form = std::make_unique<TForm1>();
    m_form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Framed by the window manager, then fitted into what the frame leaves.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->frameGeometry() != m_form->geometry(), 10000);
    m_area = m_form->screen()->availableGeometry();
    QVERIFY2(m_area.width() < 994 + 2 || m_area.height() < 628 + 2, "the screen holds the whole window");
}

void TestSmallScreen::cleanup()
{
    m_form.reset();
    m_app.reset();
    m_dialogs.reset();
}

void TestSmallScreen::windowStaysOnTheScreen()
{
    QTRY_VERIFY2_WITH_TIMEOUT(m_area.contains(m_form->frameGeometry()),
                              qPrintable(describe(m_form->frameGeometry()) + " in " + describe(m_area)),
                              10000);
}

void TestSmallScreen::buttonsStayInView()
{
    for (QWidget* button : {static_cast<QWidget*>(m_form->BtnConferir), static_cast<QWidget*>(m_form->BtnOk1),
                            static_cast<QWidget*>(m_form->BtnCanelar1)})
        QTRY_VERIFY2_WITH_TIMEOUT(m_area.contains(globalRect(*button)) &&
                                      button->visibleRegion().boundingRect() == button->rect() &&
                                      m_form->Panel2->contentsRect().contains(button->geometry()),
                                  qPrintable(button->objectName() + ' ' + describe(globalRect(*button)) +
                                             " in " + describe(m_area) + ", " + describe(button->geometry()) +
                                             " in the panel's " + describe(m_form->Panel2->contentsRect())),
                                  10000);
}

// What the save does for a value that cannot be saved, for every control of a
// setting shown to the technician: the control ends up in view, on the
// screen, where a click on its centre reaches it.
void TestSmallScreen::everyControlCanBeReached()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_area.contains(m_form->frameGeometry()), 10000);
    const QRect client = globalRect(*m_form);
    QStringList unreachable;
    int reached = 0;
    for (const store::Column& column : store::catalogue()) {
        QWidget* control = ui::controlOf(*m_form, column);
        QVERIFY(control);
        const int page = ui::placeOf(*m_form, column).pageIndex;
        QVERIFY(page >= 0);
        if (!control->isVisibleTo(m_form->PG->widget(page)))
            continue; // kept for its setting, never shown
        ui::showControl(*m_form, column);
        QCoreApplication::processEvents();
        // What a click on its centre would reach.
        const QRect rect = globalRect(*control);
        const QPoint corner = rect.center();
        const QWidget* atCorner = QApplication::widgetAt(corner);
        if (atCorner && (atCorner == control || control->isAncestorOf(atCorner)) && client.contains(corner) &&
            m_area.contains(corner))
            ++reached;
        else
            unreachable << control->objectName() + ' ' + describe(rect) + " reaches " +
                               (atCorner ? atCorner->objectName() : QStringLiteral("nothing"));
    }
    QCOMPARE(unreachable.join(u'\n'), QString());
    QVERIFY2(reached > 80, qPrintable(QString::number(reached)));
}

int main(int argc, char* argv[])
{
    const bool scaled = qgetenv("PDV_SMALL_SCREEN") == "scaled";
    XSession x(scaled ? QSize(1280, 1024) : QSize(1024, 600));
    if (x.display().isEmpty())
        qFatal("Xvfb could not be started");
    if (!x.startWindowManager())
        qFatal("the window manager (openbox) could not be started");
    qputenv("DISPLAY", x.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (scaled)
        qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication application(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screen.moc"
