// The real window on a real X server: a private Xvfb, the window built as the
// program builds it, each page photographed from outside with ImageMagick's
// `import`, the pictures kept in the build folder for people to look at.
//
// The same executable is the program shown: started with --show-window it opens
// the window on the X server it is given and obeys "page <n>" and "quit" lines.
// Given a database, it first runs the show sequence on it, as the program does.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

// Taller than the window's own screen in the other X tests: every page shows whole.
const QSize kScreen(1280, 1024);

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The pixels that `paint` covers when nothing clips it, in the item's own
// coordinates: painted on a transparent picture with room all round the item.
QRect drawnExtent(const QRadioButton& item, const std::function<void(QPainter&)>& paint)
{
    const int margin = 24;
    QImage image(item.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(item.logicalDpiY() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(item.font());
        painter.translate(margin, margin);
        paint(painter);
    }
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                extent |= QRect(x - margin, y - margin, 1, 1);
    return extent;
}

// What is wrong with how one radio group shows its items, one line per fault:
// items whose rectangles meet, an item on or outside the frame's lines or over
// the caption, an item narrower than it asks to be, a marker or a text that
// would paint outside its item (where it is cut), and two markers of one column
// with no clear pixel between them (they read as one shape).
QStringList radioGroupFaults(const TRadioGroup& group)
{
    QStringList faults;
    const QString name = group.objectName();
    QStyle* style = group.style();
    QStyleOptionGroupBox box;
    box.initFrom(&group);
    box.text = group.title();
    box.textAlignment = group.alignment();
    box.lineWidth = 1;
    box.subControls = QStyle::SC_GroupBoxLabel;
    const QRect caption = style->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, &group);
    // The frame's lines as drawn: the first and last painted pixels below the
    // caption, down and across the middle of the frame drawn alone.
    box.subControls = QStyle::SC_GroupBoxFrame;
    QImage frame(group.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        style->drawComplexControl(QStyle::CC_GroupBox, &box, &painter, &group);
    }
    QRect lines;
    const int middleX = frame.width() / 2;
    const int middleY = (caption.bottom() + frame.height()) / 2;
    for (int y = caption.bottom() + 1; y < frame.height(); ++y)
        if (qAlpha(frame.pixel(middleX, y)) != 0)
            lines |= QRect(middleX, y, 1, 1);
    for (int x = 0; x < frame.width(); ++x)
        if (qAlpha(frame.pixel(x, middleY)) != 0)
            lines |= QRect(x, middleY, 1, 1);
    if (lines.isEmpty()) {
        faults << name + QStringLiteral(": no frame drawn");
        return faults;
    }
    const QRect room = lines.adjusted(1, 1, -1, -1);

    QList<QRect> markers; // in the group's coordinates
    for (int i = 0; i < group.count(); ++i) {
        const QRadioButton& item = *group.button(i);
        const QString what = QStringLiteral("%1 item %2 \"%3\" at %4")
                                 .arg(name)
                                 .arg(i)
                                 .arg(item.text(), rectText(item.geometry()));
        for (int j = 0; j < i; ++j)
            if (item.geometry().intersects(group.button(j)->geometry()))
                faults << what + QStringLiteral(" meets item %1").arg(j);
        if (!room.contains(item.geometry()) || item.geometry().intersects(caption))
            faults << what + QStringLiteral(" is not inside the frame %1 below the caption %2")
                                 .arg(rectText(lines), rectText(caption));
        if (item.sizeHint().width() > item.width())
            faults << what + QStringLiteral(" is narrower than the %1 pixels it needs")
                                 .arg(item.sizeHint().width());

        QStyleOptionButton option;
        option.initFrom(&item);
        option.text = item.text();
        option.state |= item.isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect marker = drawnExtent(item, [&](QPainter& painter) {
            QStyleOptionButton indicator = option;
            indicator.rect = style->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &item);
            style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, &item);
        });
        // As the style draws the label, but unclipped: drawing text clips it to
        // its rectangle, which hides the very fault looked for here.
        const QRect text = drawnExtent(item, [&](QPainter& painter) {
            const QRect contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, &item);
            style->drawItemText(
                &painter, contents,
                int(QStyle::visualAlignment(item.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)) |
                    Qt::TextShowMnemonic | Qt::TextDontClip,
                item.palette(), item.isEnabled(), item.text(), QPalette::WindowText);
        });
        if (!item.rect().contains(marker))
            faults << what + QStringLiteral(" cuts its marker, drawn at %1").arg(rectText(marker));
        if (!item.rect().contains(text))
            faults << what + QStringLiteral(" cuts its text, drawn at %1").arg(rectText(text));
        const QRect placed = marker.translated(item.pos());
        for (int j = 0; j < markers.size(); ++j)
            if (placed.adjusted(0, -1, 0, 1).intersects(markers[j]))
                faults << what + QStringLiteral(" has its marker at %1 against item %2's at %3")
                                     .arg(rectText(placed))
                                     .arg(j)
                                     .arg(rectText(markers[j]));
        markers << placed;
    }
    return faults;
}

// The window's side of the conversation. A line goes out only once the X server
// has every drawing request: a reply from the server (a one-pixel grab) comes
// after all the requests sent before it.
int showWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    const QStringList arguments = QCoreApplication::arguments();
    const QString database = arguments.size() > 2 ? arguments[2] : QString();
    TForm1Setup setup;
    // Without a database it connects nowhere: the window shows its layout values.
    setup.profiles = database.isEmpty() ? store::ConnectionProfiles{} : FirebirdTestDb::chainTo(database);
    TForm1 form(setup);
    if (!database.isEmpty()) {
        pdv::Application::guard([&] { form.FormShow(); });
        if (!dialogs.boxes.isEmpty()) {
            std::printf("error %s\n", qPrintable(dialogs.boxes.first().text));
            return 3;
        }
    }
    form.showCentred();
    QWindow* window = form.windowHandle();
    const QDeadlineTimer exposed(20000);
    while (!window->isExposed() && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window->isExposed())
        return 2;

    auto reportReady = [&] {
        QCoreApplication::processEvents();
        form.repaint();
        form.screen()->grabWindow(form.winId(), 0, 0, 1, 1);
        std::printf("ready %llu %d %d %d\n", static_cast<unsigned long long>(form.winId()), form.x(),
                    form.y(), form.PG->currentIndex());
        std::fflush(stdout);
    };
    reportReady();

    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        if (line == QLatin1String("quit"))
            break;
        if (line.startsWith(QLatin1String("page "))) {
            form.PG->setCurrentIndex(line.mid(5).toInt());
            reportReady();
        } else if (line == QLatin1String("radios")) {
            for (const TRadioGroup* group : form.findChildren<TRadioGroup*>())
                for (const QString& fault : radioGroupFaults(*group))
                    std::printf("fault %s\n", qPrintable(fault));
            std::printf("radios %d\n", int(form.findChildren<TRadioGroup*>().size()));
            std::fflush(stdout);
        }
    }
    return 0;
}

class Process
{
public:
    QProcess process;

    ~Process()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The next whole line of standard output, or an empty string on time-out.
    QString readLine(int timeoutMs = 20000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        return process.canReadLine() ? QString::fromLocal8Bit(process.readLine()).trimmed() : QString();
    }
};

} // namespace

class TestScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachPageOnARealXServer();
    void radioItemsShowWhole();
    void loadedWindow();

private:
    // Starts the window on the X server; fills `ready` with the fields of its
    // "ready" line (window id, left, top, page on view).
    void startWindow(Process& window, const XSession& x, const QStringList& arguments, QStringList& ready);
    // Photographs one window (or "root") with ImageMagick and checks the picture.
    void photograph(const XSession& x, const QString& what, const QString& file, const QSize& size);

    QString m_buildDir;
};

void TestScreenshot::initTestCase()
{
    m_buildDir = qEnvironmentVariable("PDV_BUILD_DIR", QCoreApplication::applicationDirPath());
}

void TestScreenshot::startWindow(Process& window, const XSession& x, const QStringList& arguments,
                                 QStringList& ready)
{
    window.process.setProcessEnvironment(x.environment());
    window.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.process.start(QCoreApplication::applicationFilePath(), QStringList{"--show-window"} + arguments);
    QVERIFY(window.process.waitForStarted(10000));
    const QString line = window.readLine(60000);
    QVERIFY2(line.startsWith(QLatin1String("ready ")),
             qPrintable(QStringLiteral("the window did not show: ") + line));
    ready = line.split(u' ').mid(1);
    ready[0] = QStringLiteral("0x%1").arg(ready[0].toULongLong(), 0, 16);
}

void TestScreenshot::photograph(const XSession& x, const QString& what, const QString& file,
                                const QSize& size)
{
    QFile::remove(file);
    QProcess import;
    import.setProcessEnvironment(x.environment());
    import.start(QStringLiteral("import"), {"-window", what, file});
    QVERIFY2(import.waitForFinished(30000) && import.exitCode() == 0,
             qPrintable(import.readAllStandardError()));
    const QImage image(file);
    QCOMPARE(image.size(), size);
    if (what != QLatin1String("root")) {
        // The bottom panel's light blue, between the mode choice and the
        // buttons: the picture holds what the window drew, not an empty frame.
        QCOMPARE(image.pixelColor(500, 603).rgb(), QColor(243, 249, 254).rgb());
    }
    qInfo("%s", qPrintable(file));
}

// The window as created, each page in turn.
void TestScreenshot::eachPageOnARealXServer()
{
    XSession x(kScreen);
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    Process window;
    QStringList ready;
    startWindow(window, x, {}, ready);
    if (QTest::currentTestFailed())
        return;
    // Centred on the 1280x1024 screen.
    QCOMPARE(ready[1].toInt(), (1280 - 994) / 2);
    QCOMPARE(ready[2].toInt(), (1024 - 628) / 2);
    QCOMPARE(ready[3].toInt(), 5);

    photograph(x, QStringLiteral("root"), m_buildDir + QStringLiteral("/screenshot-screen.png"), kScreen);

    const struct
    {
        int page;
        const char* file;
    } shots[] = {
        {5, "screenshot-window.png"},    {0, "screenshot-page0-nfce.png"},  {1, "screenshot-page1-sat.png"},
        {2, "screenshot-page2-pdv.png"}, {3, "screenshot-page3-mesas.png"}, {4, "screenshot-page4-posto.png"},
    };
    for (const auto& shot : shots) {
        if (shot.page != 5) {
            window.process.write(QStringLiteral("page %1\n").arg(shot.page).toLatin1());
            QVERIFY(window.readLine().startsWith(QLatin1String("ready ")));
        }
        photograph(x, ready[0], m_buildDir + u'/' + QLatin1String(shot.file), QSize(994, 628));
    }

    window.process.write("quit\n");
    QVERIFY(window.process.waitForFinished(10000));
    QCOMPARE(window.process.exitCode(), 0);
}

// In the font the X server really has, every item of every radio group keeps to
// its own row inside its group, and shows its indicator and text uncut. Each
// page is brought into view first, so that nothing waits for a page to show.
void TestScreenshot::radioItemsShowWhole()
{
    XSession x(kScreen);
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    Process window;
    QStringList ready;
    startWindow(window, x, {}, ready);
    if (QTest::currentTestFailed())
        return;
    for (int page : {0, 1, 2, 3, 4, 5}) {
        window.process.write(QStringLiteral("page %1\n").arg(page).toLatin1());
        QVERIFY(window.readLine().startsWith(QLatin1String("ready ")));
    }
    window.process.write("radios\n");
    QStringList faults;
    QString line;
    while ((line = window.readLine()).startsWith(QLatin1String("fault ")))
        faults << line.mid(6);
    for (const QString& fault : faults)
        qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    QCOMPARE(line, QStringLiteral("radios 42"));

    window.process.write("quit\n");
    QVERIFY(window.process.waitForFinished(10000));
    QCOMPARE(window.process.exitCode(), 0);
}

// The window after the show sequence has filled it from the sample terminal
// database on the local Firebird server.
void TestScreenshot::loadedWindow()
{
    const QString database = FirebirdTestDb::create(QStringLiteral("layout_screenshot"),
                                                    FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                        FirebirdTestDb::sqlFile("terminal_sample.sql"));
    XSession x(kScreen);
    QVERIFY2(!x.display().isEmpty(), qPrintable(x.serverErrors()));
    Process window;
    QStringList ready;
    startWindow(window, x, {database}, ready);
    if (QTest::currentTestFailed())
        return;
    photograph(x, ready[0], m_buildDir + QStringLiteral("/screenshot-loaded.png"), QSize(994, 628));
    for (const auto& [page, file] : {std::pair{0, "screenshot-loaded-page0-nfce.png"},
                                     std::pair{2, "screenshot-loaded-page2-pdv.png"}}) {
        window.process.write(QStringLiteral("page %1\n").arg(page).toLatin1());
        QVERIFY(window.readLine().startsWith(QLatin1String("ready ")));
        photograph(x, ready[0], m_buildDir + u'/' + QLatin1String(file), QSize(994, 628));
    }
    window.process.write("quit\n");
    QVERIFY(window.process.waitForFinished(10000));
    QCOMPARE(window.process.exitCode(), 0);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--show-window") == 0)
        return showWindow(argc, argv);
    QApplication application(argc, argv);
    TestScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenshot.moc"
