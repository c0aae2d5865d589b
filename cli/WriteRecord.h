#pragma once

#include <QString>
#include <QtGlobal>
#include <mutex>

namespace cli {

// Whether the command running has written what it exists to write (the
// database's row, an exported file), and where the copy of the row as it was
// went. Read by the thread that ends the program on a signal, and by the exit
// code: once something is written, nothing may report that nothing was.
class WriteRecord
{
public:
    static WriteRecord& instance();

    // A command begins: nothing written yet.
    void start();
    void keepCopy(const QString& path);
    void markWritten();

    // Also true when a commit went through the database layer since start(),
    // even before the command itself heard of it.
    bool written() const;
    QString copy() const;

private:
    mutable std::mutex m_mutex;
    quint64 m_commitsAtStart = 0;
    bool m_written = false;
    QString m_copy;
};

// "pdvconfig: gravado, mas <what>." and, when a copy was kept, its path on a
// line of its own: the text for any failure after the write.
QString writtenButMessage(const QString& what, const QString& copy);

// "pdvconfig: resultado incerto: <what>" and the line that names the copy to
// compare with: the text for a commit whose outcome is not known.
QString outcomeUnknownMessage(const QString& what, const QString& copy);

// The line printed when a signal ends a command before it wrote anything.
QString interruptedMessage(int signal);

} // namespace cli
