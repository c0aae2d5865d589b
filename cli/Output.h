#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace cli {

// One of the program's output streams, which remembers its first failure: a
// closed or full standard output, or a pipe whose reader went away (EPIPE,
// with SIGPIPE ignored), is an error the command reports, never a silent loss.
class Output
{
public:
    explicit Output(std::FILE* stream) : m_stream(stream) {}

    void write(const QByteArray& bytes);
    void print(const QString& text) { write(text.toUtf8()); }
    // Flushes; true when everything written so far has reached the stream.
    bool flush();
    bool failed() const { return m_error != 0; }
    // The reason of the first failure, in Portuguese.
    QString failure() const;
    std::FILE* stream() const { return m_stream; }

private:
    std::FILE* m_stream;
    int m_error = 0;
};

} // namespace cli
