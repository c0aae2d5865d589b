#include "platform/widgets/TCheckBox.h"

#include "platform/app/Application.h"

TCheckBox::TCheckBox(QWidget* parent) : TCheckBox(QString(), parent)
{}

TCheckBox::TCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] {
        // m_assigning stops a change made by assignChecked from also running onClick through the
        // guard.
        if (!m_assigning && onClick)
            pdv::Application::guard(onClick);
    });
}

// Calls onClick directly and synchronously, not through the guard, and only when the state really
// changes.
void TCheckBox::assignChecked(bool checked)
{
    if (checked == isChecked())
        return;
    m_assigning = true;
    setChecked(checked);
    m_assigning = false;
    if (onClick)
        onClick();
}
