#include "store/ConnectionAhead.h"

#include <utility>

namespace store {

namespace {

// Thrown through the chain's stages once a client has declined to open here.
struct LeftToWindow
{
};

} // namespace

ConnectionAhead::ConnectionAhead(ConnectionProfiles profiles, db::DriverFactory drivers, int reconnects,
                                 Reads reads)
    : m_drivers(std::move(drivers)), m_connection(QStringLiteral("ConexaoAntecipada"), m_drivers)
{
    m_thread = std::thread([this, profiles = std::move(profiles), reconnects, reads = std::move(reads)] {
        openAll(profiles, reconnects, reads);
    });
}

ConnectionAhead::~ConnectionAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ConnectionAhead::openAll(const ConnectionProfiles& profiles, int reconnects, const Reads& reads)
{
    // After a decline, the later stages send nothing: the window starts over.
    const OpenStage open = [this](db::Connection& connection) {
        if (m_stopped)
            throw LeftToWindow{};
        try {
            if (!connection.openAhead()) {
                m_stopped = true;
                throw LeftToWindow{};
            }
            m_opened.push_back({connection.params(), nullptr});
        } catch (const LeftToWindow&) {
            throw;
        } catch (...) {
            m_opened.push_back({connection.params(), std::current_exception()});
            throw;
        }
    };
    try {
        ConnectionMode reached = SqlServerMode;
        connectTerminal(
            m_connection, SqlServerMode, profiles, [&reached](ConnectionMode mode) { reached = mode; }, open);
        if (reached != FirebirdMode)
            return;
        for (int i = 0; i < reconnects; ++i)
            reopen(open);
        if (reads) {
            m_connection.recordReads();
            reads(m_connection); // a failure is kept with its read, and ends the reads
        }
    } catch (...) {
        // Kept with the open or the read that met it, for the window to meet in turn.
    }
}

void ConnectionAhead::reopen(const OpenStage& open)
{
    db::Connection replaced(m_connection.name(), m_drivers);
    replaced.takeOver(m_connection);
    bool opened = false;
    try {
        opened = m_connection.openAhead();
    } catch (...) {
        // Perhaps refused only because the replaced attachment is still open.
    }
    replaced.close();
    if (opened)
        m_opened.push_back({m_connection.params(), nullptr});
    else
        open(m_connection);
}

bool ConnectionAhead::serve(db::Connection& connection)
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_next >= m_opened.size() || m_opened[m_next].params != connection.params()) {
        m_next = m_opened.size();
        return false;
    }
    const Opened& opened = m_opened[m_next++];
    if (opened.failure)
        std::rethrow_exception(opened.failure);
    if (m_next == m_opened.size())
        connection.takeOver(m_connection);
    else
        connection.close();
    return true;
}

} // namespace store
