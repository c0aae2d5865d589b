#pragma once

#include <QCheckBox>
#include <functional>

// A check box whose state, set from code, runs onClick synchronously when it
// changes; a change made by the user runs onClick through the application's guard.
class TCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    explicit TCheckBox(const QString& text, QWidget* parent = nullptr);

    // Sets the state; onClick runs only when the state changes.
    void assignChecked(bool checked);

    std::function<void()> onClick;

private:
    bool m_assigning = false;
};
