#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The SQL Server Browser service tells which TCP port a named instance
// ("host\INSTANCE") listens on, over UDP port 1434. We ask it ourselves instead
// of leaving it to FreeTDS, whose lookup polls sixteen times for a second each
// when no browser answers: on a terminal without SQL Server that froze the
// window for half a minute before the Firebird stage.
namespace db::sqlbrowser {

constexpr quint16 DefaultPort = 1434;
constexpr int DefaultTimeoutMs = 1000;

// The request for one instance's details: 0x04, the name, a terminating zero.
QByteArray instanceRequest(const QString& instance);

// The TCP port of `instance` (compared without regard to case) in a browser's
// answer: 0x05, a 2-byte little-endian length, then "Name;Value;" pairs, each
// instance's list closed by an empty name (";;"). Nothing when the answer is
// malformed, does not list the instance, or lists it without a usable tcp port.
std::optional<quint16> tcpPortFromAnswer(const QByteArray& answer, const QString& instance);

// Asks the browser on `host` for the instance's TCP port. The socket is
// connected, so a machine with no browser refuses at once (ICMP port
// unreachable) instead of letting us wait; otherwise an answer is awaited at
// most timeoutMs. Raises pdv::Error naming the instance when it cannot tell.
quint16 resolveInstancePort(const QString& host, const QString& instance, quint16 browserPort = DefaultPort,
                            int timeoutMs = DefaultTimeoutMs);

} // namespace db::sqlbrowser
