// What the technician waits for on this terminal, against the terminal database
// at its fixed path on the local Firebird server, with the program's own
// connection profiles, each figure next to its goal:
//
//   1. the show sequence in Firebird mode (connect, the settings row and its 91
//      controls, the payment methods, the issuer), in process;
//   2. isql-fb sending the same three statements, as the outside reference;
//   3. the program started as a process on a private Xvfb, until its window is
//      mapped with the settings loaded, each start right after an isql-fb run
//      (on a shared machine the two drift together), and the process's peak
//      memory;
//   4. saving (read the row, write every control into it, post and commit);
//   5. what one load and one save send to the server.
//
//   bench_terminal [--rounds n] [--process-rounds n] [path of pdvconfig]
//
// Saving writes the row back unchanged in content.
#include "BenchKit.h"
#include "app/UPrincipal.h"
#include "core/Error.h"
#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Driver.h"
#include "store/ConnectionProfiles.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using bench::profileValue;
using bench::Sample;

// The title that part 3 waits for on the private X server to know the program's window is up.
const QString kWindowTitle = QStringLiteral("Velmora - NFCe");

// No window of its own: every box goes to the standard error.
class PrintedDialogs final : public pdv::Dialogs
{
public:
    // Counts the error boxes. Bench::check and main's exit code treat any count above zero as
    // failure.
    int errors = 0;
    void showError(const QString&, const QString& text) override
    {
        ++errors;
        std::fprintf(stderr, "erro: %s\n", qPrintable(text));
    }
    void showInformation(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showPlain(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    std::optional<QString> selectDirectory(const QString&, const QString&) override { return std::nullopt; }
    // Every question is answered "no" and every picker returns no choice, so nothing waits for a
    // user.
    bool askYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> openFile(const QString&) override { return std::nullopt; }
    int selectCertificate(const QString&, const QString&, const QList<pdv::CertificateEntry>&) override
    {
        return -1;
    }
    int showFindings(const QString&, const QList<pdv::FindingEntry>&) override { return -1; }
};

// What the window asks of the access layer, by kind of request.
struct Requests
{
    // Attempt counts for each kind of request, and the milliseconds spent inside the client for
    // each kind.
    int sqlServerAttempts = 0; // SQL Server stages of the chain (refused here)
    int firebirdConnects = 0;
    int selects = 0;
    int posts = 0;
    double connectMs = 0; // time spent in the client, by kind of request
    double selectMs = 0;
    double postMs = 0;

    // Subtracts field by field, giving what one measured step added to a snapshot taken before it.
    // For example, 12 selects after and 9 before gives 3.
    Requests operator-(const Requests& o) const
    {
        return {sqlServerAttempts - o.sqlServerAttempts,
                firebirdConnects - o.firebirdConnects,
                selects - o.selects,
                posts - o.posts,
                connectMs - o.connectMs,
                selectMs - o.selectMs,
                postMs - o.postMs};
    }
};

// Adds the time of its scope to a total, whether the scope ends normally or not.
class Clock
{
public:
    // Keeps a pointer to the total and starts timing as soon as the object is built.
    explicit Clock(double& total) : m_total(&total) { m_timer.start(); }
    // Adds the elapsed ms in the destructor, so a throwing open, select or post still has its time
    // counted.
    ~Clock() { *m_total += m_timer.nsecsElapsed() / 1e6; }

private:
    double* m_total;
    QElapsedTimer m_timer;
};

// The program's own client, counting the requests that reach it.
class CountingDriver final : public db::Driver
{
public:
    // Wraps the driver the default factory built. firebird decides which counter an open goes to.
    // requests must outlive the driver, because only its address is kept.
    CountingDriver(std::unique_ptr<db::Driver> inner, bool firebird, Requests& requests)
        : m_inner(std::move(inner)), m_firebird(firebird), m_requests(&requests)
    {}
    void open(const QStringList& params) override
    {
        // A SQL Server attempt is counted before open, so refused attempts that throw are counted
        // too. A Firebird connect is counted only after open returns, so only successful ones
        // count.
        if (!m_firebird)
            ++m_requests->sqlServerAttempts;
        // Declared before the call, so the time is counted even when open throws.
        const Clock clock(m_requests->connectMs);
        m_inner->open(params);
        if (m_firebird)
            ++m_requests->firebirdConnects;
    }
    // The remaining calls pass straight through without counting. statementCount comes from the
    // inner driver, so it is measured apart from the counters in Requests.
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    db::ResultSet select(const QString& sql, const QList<QPair<QString, QString>>& params) override
    {
        ++m_requests->selects;
        const Clock clock(m_requests->selectMs);
        return m_inner->select(sql, params);
    }
    void post(const db::RowWrite& write) override
    {
        ++m_requests->posts;
        const Clock clock(m_requests->postMs);
        m_inner->post(write);
    }
    void beginTransaction() override { m_inner->beginTransaction(); }
    void commitTransaction() override { m_inner->commitTransaction(); }
    void rollbackTransaction() noexcept override { m_inner->rollbackTransaction(); }
    QString withRowLock(const QString& select) const override { return m_inner->withRowLock(select); }
    quint64 statementCount() const override { return m_inner->statementCount(); }

private:
    std::unique_ptr<db::Driver> m_inner;
    bool m_firebird;
    Requests* m_requests;
};

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// Prints the median, minimum, maximum and sample count, and prints the goal line only when goal
// text is given.
void printTimed(const char* what, const Sample& s, const QString& goal, const char* met)
{
    std::printf("  %-38s %8.2f ms  (min %7.2f, max %7.2f, n=%lld)\n", what, s.median(), s.min(), s.max(),
                static_cast<long long>(s.values.size()));
    if (!goal.isEmpty())
        std::printf("  %-38s goal: %s -> %s\n", "", qPrintable(goal), met);
}

// Prints the reason to standard error and ends the process at once with code 1.
[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "bench_terminal: %s\n", qPrintable(why));
    std::exit(1);
}

// One timed step of the window, with what it asked of the client and how long
// the client took.
struct Measured
{
    // Each gets one value per round. outside is the step's total time minus the time spent in the
    // client.
    Sample total, connect, select, post, outside;
    // Overwritten every round, so the printed counts describe the last round.
    Requests last;          // of the last round
    quint64 statements = 0; // of the last round

    void printClient() const
    {
        std::printf("  %-38s client: connect %.2f, selects %.2f, post %.2f; outside the client %.2f ms\n", "",
                    connect.median(), select.median(), post.median(), outside.median());
    }
};

// Snapshots the request counters and the connection's statement count, runs the step, then records
// the differences. For example, a 40 ms step with 12 ms in connect, 15 ms in select and none in
// post leaves 13 ms outside the client.
template <class F>
void measure(Measured& m, const Requests& requests, const db::Connection& connection, F&& step)
{
    const quint64 statementsBefore = connection.statementCount();
    const Requests before = requests;
    QElapsedTimer timer;
    timer.start();
    pdv::Application::guard(std::forward<F>(step));
    const double ms = timer.nsecsElapsed() / 1e6;
    m.last = requests - before;
    m.statements = connection.statementCount() - statementsBefore;
    m.total.add(ms);
    m.connect.add(m.last.connectMs);
    m.select.add(m.last.selectMs);
    m.post.add(m.last.postMs);
    m.outside.add(ms - m.last.connectMs - m.last.selectMs - m.last.postMs);
}

// ---- 2. isql-fb --------------------------------------------------------------

// isql-fb connecting with the Firebird profile and sending the window's three
// selects, one process per run.
class IsqlRun
{
public:
    // Writes one script: a CONNECT to server:database with the profile's user and password, then
    // the window's three selects, with the issuer code as a literal. Fails at once if the
    // temporary file cannot be created.
    explicit IsqlRun(const store::Profile& firebird)
    {
        if (!m_script.open())
            fail(QStringLiteral("não foi possível criar o script do isql-fb"));
        // Joins the Server and Database values with a colon, e.g. "localhost" and "/data/x.fdb"
        // give "localhost:/data/x.fdb".
        const QString target = profileValue(firebird, QStringLiteral("Server")) + u':' +
                               profileValue(firebird, QStringLiteral("Database"));
        m_script.write(QStringLiteral("CONNECT '%1' user %2 password %3;\n"
                                      "SELECT * FROM PARAMETROS;\n"
                                      "select * from formas order by tipo asc;\n"
                                      "select codigo, filial from emitente where codigo='1';\n")
                           .arg(target, profileValue(firebird, QStringLiteral("User_Name")),
                                profileValue(firebird, QStringLiteral("Password")))
                           .toUtf8());
        m_script.flush();
    }

    // Runs one isql-fb process on the script with its standard output discarded, and times it from
    // start to exit. A timeout of 60 s, an abnormal exit, a non-zero code or any text on standard
    // error ends the program through fail.
    double time()
    {
        QProcess isql;
        isql.setStandardOutputFile(QProcess::nullDevice());
        isql.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer timer;
        timer.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-i"), m_script.fileName()});
        if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
            fail(QStringLiteral("isql-fb falhou: %1")
                     .arg(QString::fromLocal8Bit(isql.readAllStandardError())));
        // The time is taken before standard error is read, so the check does not add to it.
        const double ms = timer.nsecsElapsed() / 1e6;
        const QByteArray errors = isql.readAllStandardError();
        if (!errors.isEmpty())
            fail(QStringLiteral("isql-fb: %1").arg(QString::fromLocal8Bit(errors)));
        return ms;
    }

private:
    // QTemporaryFile replaces the XXXXXX with a unique suffix. The file lives as long as the
    // IsqlRun, so every run reads the same script.
    QTemporaryFile m_script{QDir::tempPath() + QStringLiteral("/bench_terminal_XXXXXX.sql")};
};

// Runs isql-fb rounds times, one process each, all on one script.
Sample timeIsql(const store::Profile& firebird, int rounds)
{
    IsqlRun isql(firebird);
    Sample sample;
    for (int i = 0; i < rounds; ++i)
        sample.add(isql.time());
    return sample;
}

// ---- 3. the program on a private X server ------------------------------------

template <class T> std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    // Pairs the pointer with std::free, since xcb replies and events are allocated for the caller
    // to free that way.
    return {p, &std::free};
}

// Starts Xvfb on a free display, holds an xcb connection to it, and finds, waits for and closes
// top-level windows by title.
class PrivateX
{
public:
    PrivateX()
    {
        // Tries displays :90 to :189, skipping any that already has a lock file or a socket, and
        // stops at the first one it can connect to.
        for (int n = 90; n < 190 && !m_c; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            const QString display = QStringLiteral(":%1").arg(n);
            // One 1280x800 screen at 24 bits, with no TCP listener.
            m_server.start(QStringLiteral("Xvfb"),
                           {display, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
            if (!m_server.waitForStarted(5000))
                fail(QStringLiteral("Xvfb não iniciou"));
            // Retries the connection every 20 ms for up to 10 s while Xvfb runs, since connecting
            // fails until the server is ready. A failed connection is still disconnected, as xcb
            // requires.
            const QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
                xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
                if (!xcb_connection_has_error(c)) {
                    m_c = c;
                    m_display = display;
                    break;
                }
                xcb_disconnect(c);
                QThread::msleep(20);
            }
            // A server that is still running but never accepted a connection is killed before the
            // next display number is tried. One that has already exited is just passed over.
            if (!m_c && m_server.state() == QProcess::Running) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        if (!m_c)
            fail(QStringLiteral("nenhum display livre para o Xvfb"));
        // The root window of the server's first screen, whose children are the top-level windows.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // Wake on every window mapped on the root instead of sleeping between looks.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Substructure notification on the root produces an event whenever a top-level window is
        // mapped. waitForWindow uses these events only to wake up.
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        // Each atom is interned once here. A failed lookup leaves XCB_ATOM_NONE.
        m_utf8 = atom("UTF8_STRING");
        m_netName = atom("_NET_WM_NAME");
        m_protocols = atom("WM_PROTOCOLS");
        m_delete = atom("WM_DELETE_WINDOW");
    }
    ~PrivateX()
    {
        // Disconnects first, then asks Xvfb to end, and kills it if it has not ended within 5 s.
        xcb_disconnect(m_c);
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    // Copying is deleted, because two copies would each disconnect and stop the same server.
    PrivateX(const PrivateX&) = delete;
    PrivateX& operator=(const PrivateX&) = delete;

    QString display() const { return m_display; }

    // The viewable top-level window with this title, or 0.
    xcb_window_t findWindow(const QString& title)
    {
        // Lists the root's direct children with blocking round trips. A missing reply counts as no
        // window.
        auto tree = owned(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = owned(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr));
            // Returns the first child that is viewable and has exactly this title.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                titleOf(children[i]) == title)
                return children[i];
        }
        return 0;
    }

    // Looks again each time something is mapped, and at least every 5 ms.
    xcb_window_t waitForWindow(const QString& title, const QProcess& program, int timeoutMs)
    {
        // Returns 0 when the deadline passes or when the program stops running before its window
        // appears.
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && program.state() != QProcess::NotRunning) {
            if (const xcb_window_t window = findWindow(title))
                return window;
            bool drained = false;
            // Frees every queued event. If there were none, it waits on the connection's socket
            // for up to 5 ms, so a map event wakes the loop early.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                std::free(event);
                drained = true;
            }
            if (!drained) {
                pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
                ::poll(&fd, 1, 5);
            }
        }
        return 0;
    }

    // What a window manager sends when the user closes a window.
    void requestClose(xcb_window_t window)
    {
        // A WM_PROTOCOLS client message with format 32, carrying WM_DELETE_WINDOW and the current
        // time. An empty event mask sends it to the client that created the window.
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_delete;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

private:
    // only_if_exists is 0, so the server creates the atom if it does not exist yet.
    xcb_atom_t atom(const char* name)
    {
        auto reply = owned(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Reads _NET_WM_NAME as UTF8_STRING first, then WM_NAME as STRING, up to 256 four-byte units
    // each. The first non-empty value wins; a window without either gives an empty string.
    QString titleOf(xcb_window_t window)
    {
        for (auto [property, type] : {std::pair{m_netName, m_utf8},
                                      std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            auto reply = owned(xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, window, property, type, 0, 256), nullptr));
            if (reply && xcb_get_property_value_length(reply.get()) > 0)
                return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                         xcb_get_property_value_length(reply.get()));
        }
        return {};
    }

    QProcess m_server;
    QString m_display;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_utf8 = 0, m_netName = 0, m_protocols = 0, m_delete = 0;
};

// A "Vm...:  1234 kB" line of /proc/<pid>/status, in KiB; -1 when absent.
qint64 statusKiB(qint64 pid, const char* key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

struct ProcessFigures
{
    Sample startMs;
    Sample isqlMs; // isql-fb, one run before each start: the machine's drift falls on both alike
    Sample peakMiB;
    Sample rssMiB;
};

// Each round runs isql-fb once, then starts the program on the private X server and times it until
// a viewable window with the title appears. It reads the memory figures, asks the window to close,
// and requires exit code 0 within 30 s.
ProcessFigures timeProcess(const QString& program, int rounds, const store::Profile& firebird)
{
    IsqlRun isql(firebird);
    PrivateX x;
    ProcessFigures figures;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    // Sets xcb explicitly, because this process's environment may carry the offscreen value that
    // main puts there.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        figures.isqlMs.add(isql.time());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        // Forwards the program's standard error to this terminal, so its error messages show up.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        timer.start();
        process.start(program, {});
        const xcb_window_t window = x.waitForWindow(kWindowTitle, process, 60000);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!window) {
            process.kill();
            process.waitForFinished();
            fail(QStringLiteral("a janela \"%1\" não apareceu (%2)").arg(kWindowTitle, program));
        }
        // Memory is read while the window is still open. VmHWM is the peak resident size so far;
        // VmRSS is the current size.
        const qint64 pid = process.processId();
        const qint64 hwm = statusKiB(pid, "VmHWM");
        const qint64 rss = statusKiB(pid, "VmRSS");
        x.requestClose(window);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            fail(QStringLiteral("o programa não terminou com código 0 ao pedido de fechar"));
        figures.startMs.add(ms);
        // KiB to MiB, e.g. 51200 KiB gives 50.0 MiB.
        figures.peakMiB.add(hwm / 1024.0);
        figures.rssMiB.add(rss / 1024.0);
    }
    return figures;
}

// Everything timed under one state of the server.
struct Figures
{
    Measured firstShow, show, save, saveAgain;
    Sample isql;
    ProcessFigures process;
};

class Bench
{
public:
    // m_dialogs is declared before m_app, so it is already built when m_app receives it.
    Bench(const QString& program, int rounds, int processRounds)
        : m_program(program), m_rounds(rounds), m_processRounds(processRounds), m_app(m_dialogs)
    {
        m_setup.profiles = store::defaultProfiles();
        // Wraps every driver a window's connection asks for in a CountingDriver. The id "FB", in
        // any case, marks Firebird; every other id counts as a SQL Server stage. All windows share
        // m_requests.
        m_setup.drivers =
            [this, base = db::defaultDriverFactory()](const QString& id) -> std::unique_ptr<db::Driver> {
            const bool firebird = id.compare(QLatin1String("FB"), Qt::CaseInsensitive) == 0;
            return std::make_unique<CountingDriver>(base(id), firebird, m_requests);
        };
    }

    const store::Profile& firebird() const { return m_setup.profiles.firebird; }

    Figures run()
    {
        Figures f;
        // A window as the program starts it: SQL Server mode, both SQL Server
        // stages refused, Firebird reached by the chain, which selects "Firebird"
        // and with it the nested reload.
        for (int i = 0; i < m_rounds; ++i) {
            // A new window every round, so each timed first show starts in SQL Server mode and
            // goes through the refused stages.
            TForm1 fresh(m_setup);
            measure(f.firstShow, m_requests, *fresh.Conec, [&] { fresh.FormShow(); });
            check("a sequência de abertura falhou");
        }
        {
            // The window the rest runs on, brought to Firebird mode the same way.
            TForm1 form(m_setup);
            pdv::Application::guard([&] { form.FormShow(); });
            check("o modo Firebird não foi alcançado");
            // Index 1 of the connection mode choice is taken as Firebird mode.
            if (form.rg_modo_conexao->itemIndex() != 1)
                fail(QStringLiteral("o modo Firebird não foi alcançado"));

            for (int i = 0; i < m_rounds; ++i)
                measure(f.show, m_requests, *form.Conec, [&] { form.FormShow(); });
            check("a sequência de abertura falhou");

            // Saving after a load, as the technician does.
            for (int i = 0; i < m_rounds; ++i) {
                // An untimed load comes before each timed save, then a second timed save on the
                // same connection.
                pdv::Application::guard([&] { form.FormShow(); });
                measure(f.save, m_requests, *form.Conec, [&] { form.BtnOk1Click(); });
                // Saving once more on the same connection: the driver knows the key by now.
                measure(f.saveAgain, m_requests, *form.Conec, [&] { form.BtnOk1Click(); });
            }
            check("a gravação falhou");
        } // the window's attachment ends here, so that it holds nothing open below

        // isql-fb and the process starts run only after the window has been destroyed.
        f.isql = timeIsql(firebird(), m_rounds);
        f.process = timeProcess(m_program, m_processRounds, firebird());
        return f;
    }

private:
    // The error count is never reset, so once any box has appeared, every later check fails.
    void check(const char* what) const
    {
        if (m_dialogs.errors)
            fail(QString::fromUtf8(what));
    }

    QString m_program;
    int m_rounds;
    int m_processRounds;
    PrintedDialogs m_dialogs;
    pdv::Application m_app;
    Requests m_requests;
    TForm1Setup m_setup;
};

void printFigures(const Figures& f)
{
    // Each goal compares medians. FormShow is set against the isql-fb runs of part 2, the process
    // start against the isql-fb runs taken beside the starts, and peak memory against 60 MiB.
    const double isqlMs = f.isql.median();
    std::printf("1. show sequence, Firebird mode (FormShow: connect, PARAMETROS into 91 controls, formas, "
                "issuer)\n");
    printTimed("FormShow", f.show.total, QStringLiteral("<= isql-fb run (%1 ms)").arg(isqlMs, 0, 'f', 2),
               verdict(f.show.total.median() <= isqlMs));
    f.show.printClient();
    printTimed("first FormShow of a new window", f.firstShow.total, {}, "");
    std::printf("  %-38s SQL Server mode: %d refused SQL Server stages, %d Firebird connects, %d selects\n",
                "", f.firstShow.last.sqlServerAttempts, f.firstShow.last.firebirdConnects,
                f.firstShow.last.selects);
    f.firstShow.printClient();

    std::printf("2. isql-fb -q -i (CONNECT + the same three selects), outside reference\n");
    printTimed("isql-fb run", f.isql, {}, "");
    std::printf("  %-38s %8.2f\n", "ratio FormShow / isql-fb", f.show.total.median() / isqlMs);

    std::printf("3. pdvconfig on a private Xvfb, start to window \"%s\" mapped with the settings loaded,\n"
                "   each start after one isql-fb run of part 2\n",
                qPrintable(kWindowTitle));
    const double besideMs = f.process.isqlMs.median();
    printTimed("isql-fb run, beside the starts", f.process.isqlMs, {}, "");
    printTimed("process start to loaded window", f.process.startMs,
               QStringLiteral("<= isql-fb run (%1 ms)").arg(besideMs, 0, 'f', 2),
               verdict(f.process.startMs.median() <= besideMs));
    std::printf("  %-38s %8.2f\n", "ratio start to window / isql-fb", f.process.startMs.median() / besideMs);
    std::printf("  %-38s %8.1f MiB (min %.1f, max %.1f); VmRSS then %.1f MiB\n", "peak memory (VmHWM)",
                f.process.peakMiB.median(), f.process.peakMiB.min(), f.process.peakMiB.max(),
                f.process.rssMiB.median());
    std::printf("  %-38s goal: <= 60 MiB -> %s\n", "", verdict(f.process.peakMiB.median() <= 60));

    std::printf("4. save after a load (BtnOk1Click: select, write 91 columns, post, commit)\n");
    printTimed("BtnOk1Click", f.save.total, {}, "");
    f.save.printClient();
    printTimed("BtnOk1Click again, same connection", f.saveAgain.total, {}, "");
    f.saveAgain.printClient();
}

void printStatements(const Figures& f)
{
    std::printf(
        "5. statements sent to the server for one load and one save (db::Connection::statementCount)\n");
    // Uses the last round's counts. The load goal needs exactly one Firebird connect, no SQL
    // Server stage, three selects, no post and three statements.
    const Requests& load = f.show.last;
    const bool loadMet = load.firebirdConnects == 1 && load.sqlServerAttempts == 0 && load.selects == 3 &&
                         load.posts == 0 && f.show.statements == 3;
    std::printf("  %-38s %llu statements: %d connect, %d selects, %d posts\n", "one load (FormShow)",
                static_cast<unsigned long long>(f.show.statements), load.firebirdConnects, load.selects,
                load.posts);
    std::printf("  %-38s goal: 1 connect + 3 selects -> %s\n", "", verdict(loadMet));
    const Requests& saved = f.save.last;
    // Statements beyond the counted selects and posts, e.g. 4 statements with 1 select and 1 post
    // gives 2 sent inside the write.
    const quint64 others = f.save.statements - quint64(saved.selects + saved.posts);
    const bool saveMet =
        saved.firebirdConnects == 0 && saved.selects == 1 && saved.posts == 1 && f.save.statements == 2;
    std::printf(
        "  %-38s %llu statements: %d select, %d write, %llu more sent by the driver inside the write\n",
        "one save (BtnOk1Click)", static_cast<unsigned long long>(f.save.statements), saved.selects,
        saved.posts, static_cast<unsigned long long>(others));
    std::printf("  %-38s goal: 1 select + 1 write -> %s\n", "", verdict(saveMet));
    std::printf("  %-38s %llu statements: %d select, %d write (the table's key already known)\n",
                "a second save, same connection", static_cast<unsigned long long>(f.saveAgain.statements),
                f.saveAgain.last.selects, f.saveAgain.last.posts);
}

} // namespace

int main(int argc, char** argv)
{
    // The window in process needs no display; the program started in part 3 gets
    // its own X server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment variable is set before QApplication is built, so the offscreen platform
    // takes effect.
    QApplication qapp(argc, argv);

    bench::ProgramOptions options("bench_terminal", QStringLiteral("Tempos do programa no banco do terminal"),
                                  QStringLiteral("rodadas em processo"), QStringLiteral("20"));
    // Number of program starts in part 3, defaulting to 7.
    const QCommandLineOption processOption(QStringLiteral("process-rounds"),
                                           QStringLiteral("partidas do programa"), QStringLiteral("n"),
                                           QStringLiteral("7"));
    options.add(processOption);
    options.process(qapp);
    const int rounds = options.rounds();
    const int processRounds = options.count(processOption);

    Bench bench(options.program(), rounds, processRounds);
    bench::printMachine("bench_terminal");
    std::printf("terminal database: %s:%s (Firebird profile of the program)\n",
                qPrintable(profileValue(bench.firebird(), QStringLiteral("Server"))),
                qPrintable(profileValue(bench.firebird(), QStringLiteral("Database"))));
    std::printf("medians over %d rounds in process and %d program starts\n", rounds, processRounds);

    // The server closes a database at its last detach and opens it again at the
    // next attach; another program attached (the till) keeps it open.
    std::optional<Figures> idle;
    // The callback prints every set of figures it receives and keeps only the first one in idle.
    bench::runAloneAndHeld(bench, "bench_terminal",
                           "nothing else attached to the database (the server opens it at each connect)",
                           [&idle](const Figures& figures) {
                               printFigures(figures);
                               if (!idle)
                                   idle = figures;
                           });

    std::printf("\n");
    // Dereferences idle, so the callback must have run at least once.
    printStatements(*idle);
    return 0;
}
