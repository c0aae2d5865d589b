/*
 * Asks the SQL Server Browser service over UDP for the TCP port of a named instance.
 * resolveInstancePort resolves the host, builds a single request and tries each address in turn
 * through ask. All addresses share one deadline. ask uses a connected datagram socket, so an ICMP
 * refusal surfaces as ECONNREFUSED; it sends the request once more halfway through the wait and
 * hands the first datagram received to tcpPortFromAnswer. The outcome of the last attempt picks
 * the error message.
 */
#include "platform/db/SqlServerBrowser.h"

#include "core/Error.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace db::sqlbrowser {

namespace {

// The first byte of a request and of an answer, as the header describes.
constexpr char ClientUnicastInstance = 0x04;
constexpr char ServerResponse = 0x05;

// Closes the descriptor on every return from ask; a negative fd from a failed socket() is not
// closed.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Port means a port was found, Refused means refused, NoAnswer means the deadline passed, and
// Unusable covers any other error or an answer without the port.
enum class Outcome { Port, Refused, NoAnswer, Unusable };

struct Attempt
{
    Outcome outcome = Outcome::NoAnswer;
    quint16 port = 0;
    QString detail;
};

// One address: connect, send, wait for the answer or the refusal until the
// deadline. The request goes out again halfway, in case the first was lost.
Attempt ask(const addrinfo& address, const QByteArray& request, const QString& instance,
            const QDeadlineTimer& deadline)
{
    Attempt attempt;
    Socket socket(::socket(address.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0 || ::connect(socket.fd(), address.ai_addr, address.ai_addrlen) != 0) {
        // errno belongs to whichever of socket() or connect() failed.
        attempt.outcome = errno == ECONNREFUSED ? Outcome::Refused : Outcome::Unusable;
        attempt.detail = QString::fromLocal8Bit(std::strerror(errno));
        return attempt;
    }
    // Half the time left at the start: with 1000 ms remaining, resendAt is 500, so the first poll
    // waits 1000 − 500 = 500 ms, and after the resend it waits the rest.
    const qint64 resendAt = deadline.remainingTime() / 2;
    bool resent = false;
    // A send error other than a refusal is ignored, and the wait goes on.
    if (::send(socket.fd(), request.constData(), size_t(request.size()), 0) < 0 && errno == ECONNREFUSED) {
        attempt.outcome = Outcome::Refused;
        return attempt;
    }
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            return attempt; // NoAnswer
        const qint64 wait = resent ? remaining : qMax<qint64>(0, remaining - resendAt);
        pollfd descriptor{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, int(wait));
        // An interrupted poll loops again with the remaining time recomputed.
        if (ready < 0 && errno == EINTR)
            continue;
        // The first timeout triggers the single resend; after that a timeout loops until remaining
        // reaches 0 and NoAnswer is returned.
        if (ready == 0) {
            if (!resent) {
                resent = true;
                (void)::send(socket.fd(), request.constData(), size_t(request.size()), 0);
            }
            continue;
        }
        // 64 KiB holds any UDP datagram.
        char buffer[65536];
        const ssize_t received = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (received < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            attempt.outcome = errno == ECONNREFUSED ? Outcome::Refused : Outcome::Unusable;
            attempt.detail = QString::fromLocal8Bit(std::strerror(errno));
            return attempt;
        }
        // Only the first datagram counts: one without the instance's port ends the attempt as
        // Unusable instead of waiting for another.
        if (const auto port = tcpPortFromAnswer(QByteArray(buffer, int(received)), instance)) {
            attempt.outcome = Outcome::Port;
            attempt.port = *port;
            return attempt;
        }
        attempt.outcome = Outcome::Unusable;
        attempt.detail = QStringLiteral("a resposta não traz a porta TCP da instância");
        return attempt;
    }
}

} // namespace

QByteArray instanceRequest(const QString& instance)
{
    QByteArray request;
    request.append(ClientUnicastInstance);
    // The name goes out in the local 8-bit encoding, followed by the terminating zero.
    request.append(instance.toLocal8Bit());
    request.append('\0');
    return request;
}

std::optional<quint16> tcpPortFromAnswer(const QByteArray& answer, const QString& instance)
{
    // Three bytes is the minimum: the type byte and the 2-byte length.
    if (answer.size() < 3 || answer.at(0) != ServerResponse)
        return std::nullopt;
    // Little-endian: bytes 0x10 and 0x01 declare 16 | 256 = 272. Bytes beyond the declared length
    // are ignored, and a shorter answer is refused.
    const int declared = quint8(answer.at(1)) | (quint8(answer.at(2)) << 8);
    if (declared > answer.size() - 3)
        return std::nullopt;
    // For "InstanceName;A;tcp;1433;;" the tokens are InstanceName, A, tcp, 1433, "", "". The pairs
    // are read, and the first empty token returns 1433 when A matches.
    const QStringList tokens = QString::fromLocal8Bit(answer.mid(3, declared)).split(u';');

    bool inInstance = false;
    std::optional<quint16> port;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& name = tokens[i];
        // An empty name closes a block: the port is returned if the block named the instance,
        // otherwise the state resets for the next block.
        if (name.isEmpty()) { // ";;" ends one instance's list
            if (inInstance && port)
                return port;
            inInstance = false;
            port.reset();
            continue;
        }
        // A trailing name without a value ends the scan.
        if (i + 1 >= tokens.size())
            break;
        const QString value = tokens[++i];
        if (name.compare(QLatin1String("InstanceName"), Qt::CaseInsensitive) == 0) {
            inInstance = value.compare(instance, Qt::CaseInsensitive) == 0;
        } else if (name.compare(QLatin1String("tcp"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const uint number = value.toUInt(&ok);
            // Only 1 to 65535 is accepted, and a value written with '+' is refused, so "tcp;0"
            // gives no port.
            if (ok && number >= 1 && number <= 0xFFFF && !value.startsWith(u'+'))
                port = quint16(number);
        }
    }
    // A last block without its closing ";;" still counts.
    if (inInstance && port)
        return port;
    return std::nullopt;
}

quint16 resolveInstancePort(const QString& host, const QString& instance, quint16 browserPort, int timeoutMs)
{
    const QString where =
        QStringLiteral("A instância \"%1\" do SQL Server em \"%2\" não foi encontrada: ").arg(instance, host);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* addresses = nullptr;
    const QByteArray service = QByteArray::number(browserPort);
    // AF_UNSPEC returns every address family the host has, each with the browser port.
    const int looked = ::getaddrinfo(host.toLocal8Bit().constData(), service.constData(), &hints, &addresses);
    if (looked != 0)
        throw pdv::Error(
            where +
            QStringLiteral("servidor desconhecido (%1).").arg(QString::fromLocal8Bit(gai_strerror(looked))));
    // Frees the address list on every exit, including the throws below.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(addresses, &::freeaddrinfo);

    const QByteArray request = instanceRequest(instance);
    // One deadline for all addresses, so the whole lookup waits about timeoutMs at most.
    const QDeadlineTimer deadline(timeoutMs);
    Attempt last;
    for (const addrinfo* address = addresses; address; address = address->ai_next) {
        last = ask(*address, request, instance, deadline);
        if (last.outcome == Outcome::Port)
            return last.port;
        // NoAnswer means the time is gone for later addresses too; Refused and Unusable move on to
        // the next address.
        if (last.outcome == Outcome::NoAnswer)
            break; // the time is spent
    }
    // Only the last attempt's outcome is reported; Unusable falls to the default and uses its
    // detail text.
    switch (last.outcome) {
    case Outcome::Refused:
        throw pdv::Error(
            where +
            QStringLiteral("o serviço SQL Server Browser (UDP %1) recusou a consulta.").arg(browserPort));
    case Outcome::NoAnswer:
        throw pdv::Error(where +
                         QStringLiteral("o serviço SQL Server Browser (UDP %1) não respondeu em %2 ms.")
                             .arg(browserPort)
                             .arg(timeoutMs));
    default:
        throw pdv::Error(where + last.detail + u'.');
    }
}

} // namespace db::sqlbrowser
