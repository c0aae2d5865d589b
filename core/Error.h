#pragma once

#include <QString>
#include <exception>

namespace pdv {

// Every failure of the program travels as this exception, carrying the exact
// text the technician will read in the error box.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace pdv
