#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

// Stand-ins for the two doors of a SQL Server, on 127.0.0.1 at ephemeral ports,
// each served by its own thread (the code under test blocks the test's thread).

// The SQL Server Browser (UDP): records every request and answers each with
// the scripted datagram, or stays silent when there is none.
class FakeSqlBrowser
{
public:
    explicit FakeSqlBrowser(std::optional<QByteArray> answer);
    ~FakeSqlBrowser();
    FakeSqlBrowser(const FakeSqlBrowser&) = delete;
    FakeSqlBrowser& operator=(const FakeSqlBrowser&) = delete;

    quint16 port() const { return m_port; }
    QList<QByteArray> requests() const;

private:
    void serve();

    std::optional<QByteArray> m_answer;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};

// The instance's TCP port, where someone opens the door and hangs up: every
// connection is accepted, its first bytes kept, and closed.
class TdsDoorstep
{
public:
    TdsDoorstep();
    ~TdsDoorstep();
    TdsDoorstep(const TdsDoorstep&) = delete;
    TdsDoorstep& operator=(const TdsDoorstep&) = delete;

    quint16 port() const { return m_port; }
    QList<QByteArray> firstPackets() const;

private:
    void serve();

    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_packets;
    std::thread m_thread;
};

// A TCP port on 127.0.0.1 that nothing listens on (bound, then released).
quint16 closedTcpPort();
