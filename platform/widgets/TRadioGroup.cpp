#include "platform/widgets/TRadioGroup.h"

#include "platform/app/Application.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

// Room between the frame's lines and the items, left and right.
constexpr int kLeftMargin = 7;
constexpr int kRightMargin = 1;

// An item fills its row, and a click anywhere in the row selects it, not only
// on the marker and the text.
class GroupItem final : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent)
{}

void TRadioGroup::setItems(const QStringList& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new GroupItem(items[i], this);
        button->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) { userToggled(i, checked); });
        m_buttons.append(button);
        button->show();
    }
    arrange();
    updateTabStop();
}

void TRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    arrange();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrange();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        arrange();
}

namespace {

// What drawing a group's frame depends on, apart from its size and the words of
// its caption (the frame is drawn without them).
struct FrameLook
{
    QPointer<QStyle> style;
    QFont font;
    QStyle::State state;
    Qt::LayoutDirection direction;
    qint64 palette;
    bool captioned;
    Qt::Alignment textAlignment;
    QStyleOptionFrame::FrameFeatures features;
    int lineWidth;
    int midLineWidth;

    bool operator==(const FrameLook& o) const
    {
        return style && style == o.style && font == o.font && state == o.state && direction == o.direction &&
               palette == o.palette && captioned == o.captioned && textAlignment == o.textAlignment &&
               features == o.features && lineWidth == o.lineWidth && midLineWidth == o.midLineWidth;
    }
};

// A style draws a frame's lines at the same distance from the group's edges
// whatever the group's size, so the distances found by drawing one group serve
// every group of the same look. Drawing each group's frame was a seventh of
// building the window; the window's groups share two or three looks.
QList<std::pair<FrameLook, QMargins>>& knownFrames()
{
    static QList<std::pair<FrameLook, QMargins>> frames;
    return frames;
}

} // namespace

// Inside the frame's lines, less a margin left and right. Where a style draws the
// lines is its own affair (the frame may start well below the caption), so they
// are found by drawing the frame alone.
QRect TRadioGroup::itemRoom() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect caption =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int below = title().isEmpty() ? 0 : caption.bottom() + 1;
    if (width() <= 0 || height() <= below)
        return QRect(0, below, 0, 0);
    const FrameLook look{const_cast<QStyle*>(style()),
                         font(),
                         option.state,
                         option.direction,
                         option.palette.cacheKey(),
                         !option.text.isEmpty(),
                         option.textAlignment,
                         option.features,
                         option.lineWidth,
                         option.midLineWidth};
    auto& frames = knownFrames();
    auto known = std::find_if(frames.cbegin(), frames.cend(), [&](const auto& f) { return f.first == look; });
    if (known == frames.cend()) {
        frames.append({look, findFrameMargins(option, below)});
        known = std::prev(frames.cend());
    }
    return rect().marginsRemoved(known->second);
}

// The outermost painted rows and columns below the caption, through the middle
// of the group, as distances from its edges.
QMargins TRadioGroup::findFrameMargins(QStyleOptionGroupBox option, int below) const
{
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    option.subControls = QStyle::SC_GroupBoxFrame;
    {
        QPainter painter(&frame);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
    const auto painted = [&](int x, int y) { return qAlpha(frame.pixel(x, y)) != 0; };
    const int middleX = width() / 2;
    const int middleY = (below + height()) / 2;
    int top = below;
    while (top < height() && !painted(middleX, top))
        ++top;
    if (top == height()) // no frame drawn: the group's edges bound the items
        return QMargins(kLeftMargin, below, kRightMargin, 0);
    int bottom = height() - 1;
    while (bottom > top && !painted(middleX, bottom))
        --bottom;
    int left = 0;
    while (left < middleX && !painted(left, middleY))
        ++left;
    int right = width() - 1;
    while (right > middleX && !painted(right, middleY))
        --right;
    return QMargins(left + 1 + kLeftMargin, top + 1, width() - right + kRightMargin, height() - bottom);
}

// The rows share the room's height evenly; what does not divide goes half above
// the first row and half below the last. The columns share its width the same
// way. A layout would instead squeeze each item to its own size hint and pack
// the items together when the group is short, so that markers touch and texts
// are cut.
void TRadioGroup::arrange()
{
    if (m_buttons.isEmpty())
        return;
    const QRect room = itemRoom();
    const int rows = int((m_buttons.size() + m_columns - 1) / m_columns);
    const int rowHeight = std::max(1, room.height() / rows);
    const int top = room.top() + (room.height() - rowHeight * rows) / 2;
    const int columnWidth = std::max(1, room.width() / m_columns);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(room.left() + (i / rows) * columnWidth, top + (i % rows) * rowHeight,
                                  columnWidth, rowHeight);
}

QSize TRadioGroup::sizeHint() const
{
    QSize item;
    for (const QRadioButton* button : m_buttons)
        item = item.expandedTo(button->sizeHint());
    const int rows = int((m_buttons.size() + m_columns - 1) / m_columns);
    const QMargins margins = contentsMargins();
    return QSize(std::max(QGroupBox::minimumSizeHint().width(),
                          m_columns * item.width() + margins.left() + margins.right() + kLeftMargin),
                 rows * item.height() + margins.top() + margins.bottom());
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
    updateTabStop();
}

void TRadioGroup::userToggled(int index, bool checked)
{
    if (m_assigning || !checked || index == m_index)
        return;
    m_index = index;
    updateTabStop();
    if (onClick)
        pdv::Application::guard(onClick);
}

// Only the selected item (the first while none is) takes the focus from the Tab
// key; the others still take it from a click and from the arrow keys. Otherwise
// Tab would stop on every item in turn, and a Space on the first one would
// select an item the technician never aimed at.
void TRadioGroup::updateTabStop()
{
    const int stop = std::max(0, m_index);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
