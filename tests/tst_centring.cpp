// The settings window opens centred on the screen with its frame (title bar and
// borders), not only its client area: the computation for a given frame, and
// the real window framed by a real window manager on a private X server.
#include "app/UPrincipal.h"
#include "platform/app/ScreenCentre.h"
#include "support/XSession.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <cstdlib>

namespace {

XSession* g_x = nullptr;

// The window manager's frame of a client window, as the X server has it.
QRect frameOnScreen(const QWidget& window)
{
    return g_x->frameOf(quint32(window.winId()));
}

} // namespace

class TestCentring : public QObject
{
    Q_OBJECT
private slots:
    void centredFramePosition_data();
    void centredFramePosition();
    void settingsWindowFrameIsCentred();
};

void TestCentring::centredFramePosition_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("framePosition");

    // The window's own size on the test screen.
    QTest::newRow("no frame") << QRect(0, 0, 1280, 800) << QSize(994, 628) << QMargins() << QPoint(143, 86);
    // A title bar of 24 and borders of 4: the frame is 1002 x 656.
    QTest::newRow("title bar and borders")
        << QRect(0, 0, 1280, 800) << QSize(994, 628) << QMargins(4, 24, 4, 4) << QPoint(139, 72);
    // A panel of 30 at the top: the area starts below it.
    QTest::newRow("area below a panel")
        << QRect(0, 30, 1280, 770) << QSize(994, 628) << QMargins(4, 24, 4, 4) << QPoint(139, 87);
    QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QSize(400, 300) << QMargins(1, 20, 1, 1)
                                   << QPoint(2231, 223);
    // Larger than the area: the frame's top-left corner stays on the area, on a
    // second screen too; an axis that fits is still centred.
    QTest::newRow("larger than the area")
        << QRect(0, 0, 800, 600) << QSize(994, 628) << QMargins(4, 24, 4, 4) << QPoint(0, 0);
    QTest::newRow("wider than a second screen")
        << QRect(1280, 30, 800, 1000) << QSize(994, 628) << QMargins(4, 24, 4, 4) << QPoint(1280, 202);
}

void TestCentring::centredFramePosition()
{
    QFETCH(QRect, area);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, framePosition);
    QCOMPARE(pdv::centredFramePosition(area, client, frame), framePosition);
}

// The real window, shown as the program shows it, under a window manager that
// gives it a title bar and borders.
void TestCentring::settingsWindowFrameIsCentred()
{
    TForm1 form;
    form.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QRect area = form.screen()->availableGeometry();
    // The frame as the X server has it: wider and taller than the client area.
    QTRY_VERIFY_WITH_TIMEOUT(frameOnScreen(form).height() > form.height(), 10000);
    const QRect client(form.mapToGlobal(QPoint(0, 0)), form.size());
    QVERIFY2(frameOnScreen(form).contains(client),
             qPrintable(QStringLiteral("%1,%2").arg(client.x()).arg(client.y())));

    // Its margins on the two sides of each axis are equal, up to rounding.
    const auto margins = [&] {
        const QRect frame = frameOnScreen(form);
        return QStringLiteral("left %1 right %2 top %3 bottom %4")
            .arg(frame.left() - area.left())
            .arg(area.right() - frame.right())
            .arg(frame.top() - area.top())
            .arg(area.bottom() - frame.bottom());
    };
    const auto centred = [&] {
        const QRect frame = frameOnScreen(form);
        return qAbs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1 &&
               qAbs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(centred(), qPrintable(margins()), 10000);
}

int main(int argc, char* argv[])
{
    XSession x;
    if (x.display().isEmpty())
        qFatal("Xvfb could not be started: %s", qPrintable(x.serverErrors()));
    if (!x.startWindowManager())
        qFatal("the window manager (openbox) could not be started");
    g_x = &x;
    qputenv("DISPLAY", x.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    TestCentring test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_centring.moc"
