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

// A private X server for one test: -displayfd picks a free display and tells its
// number once the server accepts clients.
struct XServer
{
    Process xvfb;
    QString display;

    bool start()
    {
        xvfb.process.start(QStringLiteral("Xvfb"),
                           {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!xvfb.process.waitForStarted(10000))
            return false;
        const QString number = xvfb.readLine();
        if (number.isEmpty())
            return false;
        display = u':' + number;
        return true;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        return environment;
    }
};

class TestScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachPageOnARealXServer();
    void loadedWindow();

private:
    // Starts the window on the X server; fills `ready` with the fields of its
    // "ready" line (window id, left, top, page on view).
    void startWindow(Process& window, const XServer& x, const QStringList& arguments, QStringList& ready);
    // Photographs one window (or "root") with ImageMagick and checks the picture.
    void photograph(const XServer& x, const QString& what, const QString& file, const QSize& size);

    QString m_buildDir;
};

void TestScreenshot::initTestCase()
{
    m_buildDir = qEnvironmentVariable("PDV_BUILD_DIR", QCoreApplication::applicationDirPath());
}

void TestScreenshot::startWindow(Process& window, const XServer& x, const QStringList& arguments,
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

void TestScreenshot::photograph(const XServer& x, const QString& what, const QString& file, const QSize& size)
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
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.xvfb.process.readAllStandardError()));
    Process window;
    QStringList ready;
    startWindow(window, x, {}, ready);
    if (QTest::currentTestFailed())
        return;
    // Centred on the 1280x1024 screen.
    QCOMPARE(ready[1].toInt(), (1280 - 994) / 2);
    QCOMPARE(ready[2].toInt(), (1024 - 628) / 2);
    QCOMPARE(ready[3].toInt(), 5);

    photograph(x, QStringLiteral("root"), m_buildDir + QStringLiteral("/screenshot-screen.png"),
               QSize(1280, 1024));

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

// The window after the show sequence has filled it from the sample terminal
// database on the local Firebird server.
void TestScreenshot::loadedWindow()
{
    const QString database = FirebirdTestDb::create(QStringLiteral("layout_screenshot"),
                                                    FirebirdTestDb::sqlFile("terminal_schema.sql") +
                                                        FirebirdTestDb::sqlFile("terminal_sample.sql"));
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.xvfb.process.readAllStandardError()));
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
