/*
 * Runs a private Xvfb server on a free display and talks to it through one XCB connection. The
 * constructor starts the server and connects, and every later query or injected event uses that
 * connection. findWindow finds a viewable top-level window by its title. requestClose and pressAlt
 * send what a window manager or a keyboard would send, and frameOf reports the outer rectangle of
 * a window. startWindowManager needs the connection and launches openbox on the same display. The
 * destructor stops the window manager first, then closes the connection, then stops the server.
 */
#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// only_if_exists is 0, so the server creates the atom if it does not have one yet. A failed
// request gives XCB_ATOM_NONE. XCB allocates the reply with malloc, and the unique_ptr frees it.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Tries _NET_WM_NAME as UTF8_STRING first, then WM_NAME as STRING, and returns the first value
// that is not empty. The length 1024 counts 32-bit units, so at most 4096 bytes of title are read.
// Both kinds of title are decoded as UTF-8.
QString windowTitle(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    for (auto [property, type] :
         {std::pair{netName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr),
            &std::free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    return {};
}

// Scans the whole keyboard map, from min_keycode to max_keycode, for the keysym in any column.
// Dividing the index by keysyms_per_keycode gives the row. Example: with min_keycode 8 and 4
// keysyms per code, a match at i 10 is keycode 8 + 10/4 = 10. Returns 0 when the map cannot be
// read or the keysym is not in it.
xcb_keycode_t keycodeFor(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr),
        &std::free);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count * map->keysyms_per_keycode; ++i)
        if (syms[i] == keysym)
            return xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    return 0;
}

} // namespace

// Tries displays :90 to :139, skipping any that has an X lock file, and stops at the first one
// that accepts a connection within 10 seconds. If Xvfb does not start within 5 seconds, the
// constructor returns with no display. If the server exits instead, the loop moves on to the next
// number.
XSession::XSession(const QSize& screen)
{
    // For the default screen this gives 1280x800x24.
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    for (int n = 90; n < 140 && m_display.isEmpty(); ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QString display = QStringLiteral(":%1").arg(n);
        m_server.start(QStringLiteral("Xvfb"), {display, "-screen", "0", geometry, "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
            xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
            if (!xcb_connection_has_error(c)) {
                m_connection = c;
                m_display = display;
                break;
            }
            // xcb_connect returns a connection object even when connecting fails, so that object
            // is released before each retry.
            xcb_disconnect(c);
            QThread::msleep(50);
        }
        // A server that is still running but never accepted the connection is killed before the
        // next number is tried.
        if (m_display.isEmpty() && m_server.state() == QProcess::Running) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

// The window manager is a client of the server, so it stops first. Each process gets 5 seconds
// after terminate before it is killed.
XSession::~XSession()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000))
            m_windowManager.kill();
    }
    if (m_connection)
        xcb_disconnect(m_connection);
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
}

// Looks only at the root's direct children that are mapped viewable. Returns the first whose title
// matches exactly, and 0 otherwise, so callers can poll until the window appears.
quint32 XSession::findWindow(const QString& title)
{
    if (!m_connection)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr), &std::free);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(m_connection,
                                            xcb_get_window_attributes(m_connection, children[i]), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            windowTitle(m_connection, children[i]) == title)
            return children[i];
    }
    return 0;
}

void XSession::requestClose(quint32 window)
{
    // The event is zero-initialised, so the unused data words are 0. data32[0] names the
    // WM_DELETE_WINDOW protocol and data32[1] carries the time. The event mask is empty, so X
    // delivers the event to the client that created the window.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(m_connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(m_connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void XSession::pressAlt(quint32 window, char letter)
{
    // Focus is set first so the faked keys reach this window. Alt goes down before the letter and
    // comes up after it, so the program sees Alt+letter. The letter is used directly as a keysym,
    // which matches Latin-1 characters such as 'a'.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    const xcb_keycode_t alt = keycodeFor(m_connection, 0xffe9 /* Alt_L */);
    const xcb_keycode_t key = keycodeFor(m_connection, xcb_keysym_t(letter));
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

// Returns false when there is no connection, or when openbox does not start within 5 seconds.
// DISPLAY is set so that openbox joins this server and not the caller's. openbox's error output
// goes to the test's own.
bool XSession::startWindowManager()
{
    if (!m_connection)
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(5000))
        return false;
    // A window manager that runs announces itself on the root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const xcb_atom_t check = atom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    // Checks every 50 ms, for up to 20 seconds, and stops early if openbox exits.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_windowManager.state() == QProcess::Running) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Climbs the parents up to the window whose parent is the root. That window is the frame a window
// manager put around it, or the window itself when unframed. The size includes the border on both
// sides, so 640x480 with border 1 gives 642x482. x and y are relative to the root, because that
// top window is a child of the root.
QRect XSession::frameOf(quint32 window)
{
    if (!m_connection)
        return {};
    xcb_window_t top = window;
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr), &std::free);
        if (!tree)
            return {};
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, top), nullptr), &std::free);
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}
