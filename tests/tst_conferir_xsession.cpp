// "Conferir" on a real X server (Xvfb): the keyboard opens the findings list
// (Alt+F), picks a finding and presses Enter in the real list, and the window
// shows the finding's page with the focus on its control.
//
// The same executable is the program shown: started with --show-window it runs
// the window on the database given, with the program's own Qt dialogs, and
// prints what the test cannot see from outside the process: the captions of each
// list shown ("list a|b|c") and each change of focus ("focus <name> <page>").
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/dialogs/QtDialogs.h"
#include "support/FirebirdTestDb.h"
#include "support/ScriptedTill.h"
#include "support/SettingsDb.h"
#include "support/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The program's dialogs, telling the test what the list holds. An error is
// printed, not shown, so that the test reads it rather than waiting on a box.
class TellingDialogs final : public pdv::Dialogs
{
public:
    void showError(const QString&, const QString& text) override { say(QStringLiteral("error ") + text); }
    void showInformation(const QString& text) override { say(QStringLiteral("information ") + text); }
    void showPlain(const QString& text) override { m_real.showPlain(text); }
    std::optional<QString> selectDirectory(const QString& title, const QString& start) override
    {
        return m_real.selectDirectory(title, start);
    }
    bool askYesNo(const QString& caption, const QString& text) override
    {
        return m_real.askYesNo(caption, text);
    }
    std::optional<QString> openFile(const QString& last) override { return m_real.openFile(last); }
    int selectCertificate(const QString& title, const QString& text,
                          const QList<pdv::CertificateEntry>& certificates) override
    {
        return m_real.selectCertificate(title, text, certificates);
    }
    int showFindings(const QString& summary, const QList<pdv::FindingEntry>& findings) override
    {
        QStringList captions;
        for (const pdv::FindingEntry& f : findings)
            captions << f.caption;
        say(QStringLiteral("list ") + captions.join(u'|'));
        return m_real.showFindings(summary, findings);
    }

private:
    QtDialogs m_real;
};

int showWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    TellingDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(QString::fromLocal8Bit(argv[2]));
    setup.till = [] { return std::make_unique<ScriptedTill>(); };
    TForm1 form(setup);
    pdv::Application::guard([&] { form.FormShow(); });
    if (app.terminated())
        return 3;
    QObject::connect(&application, &QApplication::focusChanged, &form, [&form](QWidget*, QWidget* now) {
        if (now)
            say(QStringLiteral("focus %1 %2").arg(now->objectName()).arg(form.PG->currentIndex()));
    });
    form.showCentred();
    // Keys reach the window once the window manager has given it the focus.
    const QDeadlineTimer shown(30000);
    while (!form.isActiveWindow() && !shown.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    say(QStringLiteral("ready %1").arg(form.winId()));
    QApplication::exec();
    return 0;
}

// The next whole line of the program's output, or empty text on time-out.
QString readLine(QProcess& program, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!program.canReadLine() && !deadline.hasExpired() && program.state() == QProcess::Running)
        program.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return program.canReadLine() ? QString::fromUtf8(program.readLine()).trimmed() : QString();
}

} // namespace

class TestConferirXSession : public QObject
{
    Q_OBJECT
private slots:
    void enterInTheListGoesToTheControl();
};

void TestConferirXSession::enterInTheListGoesToTheControl()
{
    const QString database = SettingsDb::create(
        "set_conferir_x", "update parametros set NFCE_SAT = 0, NFCE_CFOP_PADRAO_VENDA = '6102';");
    XSession x;
    QVERIFY2(!x.display().isEmpty(), "Xvfb could not be started");
    // It gives the window back the keyboard when the list closes, as on a till.
    QVERIFY(x.startWindowManager());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {"--show-window", database});
    QVERIFY(program.waitForStarted());
    auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    QString line;
    while ((line = readLine(program)).startsWith(QLatin1String("focus ")))
        ;
    QVERIFY2(line.startsWith(QLatin1String("ready ")), qPrintable(line));
    const quint32 window = line.mid(6).toUInt();

    x.pressAlt(window, 'f');
    while ((line = readLine(program)).startsWith(QLatin1String("focus ")))
        ;
    QVERIFY2(line.startsWith(QLatin1String("list ")), qPrintable(line));
    const int row = int(line.mid(5).split(u'|').indexOf(QStringLiteral("CFOP Padrão")));
    QVERIFY2(row >= 0, qPrintable(line));
    // The keys go to the list once it holds the focus.
    while (!(line = readLine(program)).isEmpty() && !line.startsWith(QLatin1String("focus FindingsList ")))
        ;
    QVERIFY2(line.startsWith(QLatin1String("focus FindingsList ")), qPrintable(line));
    // The first finding is the current one: Down to the CFOP's, then Enter.
    for (int i = 0; i < row; ++i)
        x.pressKey(0, 0xff54);
    x.pressKey(0, 0xff0d);
    QStringList seen;
    const QString wanted = QStringLiteral("focus edtCFOPPadrao 0");
    while (!seen.contains(wanted) && !(line = readLine(program)).isEmpty())
        seen << line;
    QVERIFY2(seen.contains(wanted), qPrintable(seen.join(u'\n')));

    x.requestClose(window);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(SettingsDb::onlyRow(database).value(QStringLiteral("NFCE_CFOP_PADRAO_VENDA")),
             QStringLiteral("6102"));
}

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--show-window") == 0)
        return showWindow(argc, argv);
    QApplication application(argc, argv);
    TestConferirXSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_conferir_xsession.moc"
