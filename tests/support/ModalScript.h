#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Drives real modal dialogs from a test: each step waits until the active modal
// window is of the wanted kind, then acts on it from a fresh event-loop turn,
// so an action may open a further modal window (whose own loop keeps the script
// running). A script that gets stuck closes every modal window after a while,
// so a failing test ends instead of hanging; stuckAt() then says where.
class ModalScript final : public QObject
{
    Q_OBJECT
public:
    explicit ModalScript(int giveUpAfterMs = 20000);

    template <class T> ModalScript& when(std::function<void(T*)> act, QString name = QString())
    {
        m_steps.push_back({name.isEmpty() ? QString::fromLatin1(T::staticMetaObject.className()) : name,
                           [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                           [act](QWidget* w) { act(qobject_cast<T*>(w)); }});
        return *this;
    }

    // Starts watching; call before the code that opens the first dialog.
    void start();
    bool finished() const { return m_next >= m_steps.size(); }
    QString stuckAt() const { return m_stuckAt; }

private:
    struct Step
    {
        QString name;
        std::function<bool(QWidget*)> ready;
        std::function<void(QWidget*)> act;
    };
    void tick();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_giveUpAfterMs;
    QTimer m_poll;
    QElapsedTimer m_clock;
    QString m_stuckAt;
};
