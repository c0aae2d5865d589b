#include "platform/widgets/TRadioGroup.h"

#include "platform/app/Application.h"

#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(8, 2, 8, 2);
    m_grid->setSpacing(0);
}

void TRadioGroup::setItems(const QStringList& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) { userToggled(i, checked); });
        m_buttons.append(button);
    }
    arrange();
}

void TRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    arrange();
}

void TRadioGroup::arrange()
{
    for (auto* button : m_buttons)
        m_grid->removeWidget(button);
    const int perColumn = std::max(1, int((m_buttons.size() + m_columns - 1) / m_columns));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_grid->addWidget(m_buttons[i], i % perColumn, i / perColumn);
}

void TRadioGroup::setItemIndex(int index)
{
    index = std::clamp(index, -1, int(m_items.size()) - 1);
    if (index == m_index)
        return;
    select(index);
    if (index >= 0 && onClick)
        onClick();
}

QString TRadioGroup::selectedText() const
{
    return m_index >= 0 ? m_items[m_index] : QString();
}

void TRadioGroup::select(int index)
{
    m_assigning = true;
    if (index < 0) {
        if (auto* checked = m_buttons.value(m_index)) {
            // An exclusive radio button cannot be unchecked directly.
            checked->setAutoExclusive(false);
            checked->setChecked(false);
            checked->setAutoExclusive(true);
        }
    } else {
        m_buttons[index]->setChecked(true);
    }
    m_index = index;
    m_assigning = false;
}

void TRadioGroup::userToggled(int index, bool checked)
{
    if (m_assigning || !checked || index == m_index)
        return;
    m_index = index;
    if (onClick)
        pdv::Application::guard(onClick);
}
