/*
 * Serves two loopback sockets from background threads: a UDP one that logs each datagram and may
 * answer it, and a TCP one that accepts connections, keeps what arrives first and hangs up. Each
 * serving loop polls with a short timeout, so the destructor can raise the stop flag and join the
 * thread before it closes the socket. Received data is stored under a mutex that the accessors
 * also take, so the test thread can read a copy while serving goes on.
 */
#include "support/FakeSqlServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PollMs = 50; // how often the serving threads look at the stop flag

// Binding to port 0 lets the kernel pick a free ephemeral port, which getsockname then reads back.
// It throws if socket or bind fails, and closes the descriptor in the second case.
int boundSocket(int type, quint16* port)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// True only when poll reports data within `ms`; a timeout (0) and an error (-1) both give false.
bool readable(int fd, int ms)
{
    pollfd descriptor{fd, POLLIN, 0};
    return ::poll(&descriptor, 1, ms) > 0;
}

} // namespace

FakeSqlBrowser::FakeSqlBrowser(std::optional<QByteArray> answer) : m_answer(std::move(answer))
{
    m_fd = boundSocket(SOCK_DGRAM, &m_port);
    m_thread = std::thread([this] { serve(); });
}

FakeSqlBrowser::~FakeSqlBrowser()
{
    m_stop = true;
    // The join must come before the close, because the thread may still be polling m_fd. With
    // PollMs at 50 the wait lasts about one poll period.
    m_thread.join();
    ::close(m_fd);
}

QList<QByteArray> FakeSqlBrowser::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void FakeSqlBrowser::serve()
{
    while (!m_stop) {
        if (!readable(m_fd, PollMs))
            continue;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // A datagram longer than the buffer is cut to 2048 bytes.
        const ssize_t received =
            ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (received < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.append(QByteArray(buffer, int(received)));
        }
        // The answer goes to the address the request came from, so the client reads it on the
        // socket it sent from.
        if (m_answer)
            ::sendto(m_fd, m_answer->constData(), size_t(m_answer->size()), 0,
                     reinterpret_cast<sockaddr*>(&from), length);
    }
}

TdsDoorstep::TdsDoorstep()
{
    m_fd = boundSocket(SOCK_STREAM, &m_port);
    ::listen(m_fd, 4);
    m_thread = std::thread([this] { serve(); });
}

TdsDoorstep::~TdsDoorstep()
{
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
}

QList<QByteArray> TdsDoorstep::firstPackets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets;
}

void TdsDoorstep::serve()
{
    while (!m_stop) {
        if (!readable(m_fd, PollMs))
            continue;
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        QByteArray packet;
        // Waits up to two seconds for the client to speak. A client that sends nothing still adds
        // an empty entry, so there is one entry per accepted connection.
        if (readable(client, 2000)) {
            char buffer[4096];
            const ssize_t received = ::recv(client, buffer, sizeof buffer, 0);
            if (received > 0)
                packet = QByteArray(buffer, int(received));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_packets.append(packet);
        }
        ::close(client);
    }
}

// Closing the socket releases the port, so a connection to it is refused unless something else
// binds it in the meantime.
quint16 closedTcpPort()
{
    quint16 port = 0;
    const int fd = boundSocket(SOCK_STREAM, &port);
    ::close(fd);
    return port;
}
