/*
 * Writes to a FILE* until the first failure and keeps that errno, or EIO when errno was not set.
 * Later writes are dropped. flush reports whether anything failed, and failure puts the code into
 * Portuguese.
 */
#include "cli/Output.h"

#include "store/PrivateFile.h"

#include <cerrno>

namespace cli {

namespace {

int errorOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

void Output::write(const QByteArray& bytes)
{
    if (m_error != 0 || bytes.isEmpty())
        return;
    // Cleared first, so a stale errno from earlier work is not blamed on this write.
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream) != size_t(bytes.size()))
        m_error = errorOr(EIO);
}

bool Output::flush()
{
    if (m_error == 0) {
        errno = 0;
        if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
            m_error = errorOr(EIO);
    }
    return m_error == 0;
}

QString Output::failure() const
{
    switch (m_error) {
    case EPIPE:
        return QStringLiteral("quem lia a saída fechou o canal");
    case EBADF:
        return QStringLiteral("a saída está fechada");
    default:
        return store::systemErrorText(m_error);
    }
}

} // namespace cli
