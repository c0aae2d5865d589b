// The real window on a real X server: a private Xvfb, the window built as the
// program builds it, each page photographed from outside with ImageMagick's
// `import`, the pictures kept in the build folder for people to look at.
//
// The same executable is the program shown: started with --show-window it opens
// the window on the X server it is given and obeys "page <n>" and "quit" lines.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

namespace {

// The window's side of the conversation. A line goes out only once the X server
// has every drawing request: a reply from the server (a one-pixel grab) comes
// after all the requests sent before it.
int showWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1Setup setup;
    setup.profiles = {}; // connects nowhere: the window shows its layout values
    TForm1 form(setup);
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
        std::printf("ready %llu %d %d\n", static_cast<unsigned long long>(form.winId()), form.x(), form.y());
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
    void eachPageOnARealXServer();
};

void TestScreenshot::eachPageOnARealXServer()
{
    const QString buildDir = qEnvironmentVariable("PDV_BUILD_DIR", QCoreApplication::applicationDirPath());

    // -displayfd picks a free display and tells its number once it accepts clients.
    Process xvfb;
    xvfb.process.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QVERIFY2(xvfb.process.waitForStarted(10000), "Xvfb is not installed or does not start");
    const QString displayNumber = xvfb.readLine();
    QVERIFY2(!displayNumber.isEmpty(), qPrintable(xvfb.process.readAllStandardError()));
    const QString display = u':' + displayNumber;

    Process window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    window.process.setProcessEnvironment(environment);
    window.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-window")});
    QVERIFY(window.process.waitForStarted(10000));

    QString ready = window.readLine();
    QVERIFY2(ready.startsWith(QLatin1String("ready ")),
             qPrintable(QStringLiteral("the window did not show: ") + ready));
    const QStringList fields = ready.split(u' ');
    const QString windowId = QStringLiteral("0x%1").arg(fields[1].toULongLong(), 0, 16);
    // Centred on the 1280x1024 screen.
    QCOMPARE(fields[2].toInt(), (1280 - 994) / 2);
    QCOMPARE(fields[3].toInt(), (1024 - 628) / 2);

    auto photograph = [&](const QString& file, const QString& what) {
        QProcess import;
        import.setProcessEnvironment(environment);
        import.start(QStringLiteral("import"), {"-window", what, file});
        QVERIFY2(import.waitForFinished(30000) && import.exitCode() == 0,
                 qPrintable(import.readAllStandardError()));
    };

    const QString screenFile = buildDir + QStringLiteral("/screenshot-screen.png");
    photograph(screenFile, QStringLiteral("root"));
    QCOMPARE(QImage(screenFile).size(), QSize(1280, 1024));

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
        const QString file = buildDir + u'/' + QLatin1String(shot.file);
        QFile::remove(file);
        photograph(file, windowId);
        const QImage image(file);
        QCOMPARE(image.size(), QSize(994, 628));
        // The bottom panel's light blue, between the mode choice and the buttons:
        // the picture holds what the window drew, not an empty frame.
        QCOMPARE(image.pixelColor(500, 603).rgb(), QColor(243, 249, 254).rgb());
        qInfo("%s", qPrintable(file));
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
