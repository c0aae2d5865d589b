/*
 * Builds the window's controls from a position, an object name and a caption, then adjusts their
 * input rules, colours and focus. Every builder passes through named, which sets the object name,
 * accessible name and geometry in that order and returns the typed pointer, so pages can keep
 * configuring the result. Labels and accessible names are derived from captions by plainCaption.
 * Pages call the builders first and tabOrder last, since tabOrder reads the pointers the builders
 * produced.
 */
#include "ui/LayoutKit.h"

#include "controls/UNovosComponentes.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TCheckListBox.h"
#include "platform/widgets/TRadioGroup.h"
#include "platform/widgets/TSpinEdit.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

namespace layout {

namespace {

// Typed letters become capitals as they are typed.
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // Never rejects anything: the text of each keystroke is replaced by its upper-case form, so
    // any length limit set on the input still applies separately.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Every item of a check list is the same height, whatever the font asks for;
// the list keeps it when its items are replaced.
class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    // Parented to the list it serves, so it is destroyed with that list.
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width still comes from the style; only the height is forced.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

// Returns the same typed pointer it receives, so a builder can create, set and return in one
// expression.
template <class W>
W* named(W* widget, const QString& name, const QRect& geometry, const QString& accessibleName)
{
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

// Drops each ampersand and keeps the character after it, so "&&" becomes "&" and "&Sim" becomes
// "Sim"; a lone "&" at the very end is kept. Then blanks and any run of trailing colons go: "
// Locais dos Arquivos :" gives "Locais dos Arquivos".
QString plainCaption(const QString& caption)
{
    QString text;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    text = text.trimmed();
    // Trimming inside the loop also removes blanks between colons, so "Token : :" ends as "Token".
    while (text.endsWith(u':'))
        text = text.chopped(1).trimmed();
    return text;
}

QLabel* label(QWidget* parent, const QString& forName, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    // A label's object name is the input's name with "lbl_" in front, e.g. "lbl_NFCeSerie".
    label->setObjectName(QStringLiteral("lbl_") + forName);
    label->setAccessibleName(plainCaption(text));
    label->move(left, top);
    // Only a position is given, so the label is sized to fit its text.
    label->adjustSize();
    return label;
}

TEdit* edit(QWidget* parent, const QString& name, const QRect& geometry, const QString& accessibleName)
{
    return named(new TEdit(parent), name, geometry, accessibleName);
}

TEdit* labelledEdit(QWidget* parent, const QString& name, const QString& labelText, int labelLeft,
                    int labelTop, const QRect& geometry)
{
    // The returned label is not kept; the parent widget owns it.
    label(parent, name, labelText, labelLeft, labelTop);
    return edit(parent, name, geometry, plainCaption(labelText));
}

TComboBox* comboBox(QWidget* parent, const QString& name, const QRect& geometry, const QStringList& items,
                    const QString& accessibleName)
{
    auto* combo = named(new TComboBox(parent), name, geometry, accessibleName);
    combo->addItems(items);
    // Clears any selection that adding the items may have made, so callers that want a default
    // item must set an index afterwards.
    combo->setCurrentIndex(-1);
    return combo;
}

TMemo* memo(QWidget* parent, const QString& name, const QRect& geometry, const QString& accessibleName)
{
    return named(new TMemo(parent), name, geometry, accessibleName);
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title, const QRect& geometry)
{
    return named(new QGroupBox(title, parent), name, geometry, plainCaption(title));
}

TRadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title, const QRect& geometry,
                        const QStringList& items, int columns, int itemIndex)
{
    auto* group = named(new TRadioGroup(parent), name, geometry, plainCaption(title));
    group->setTitle(title);
    group->setItems(items);
    group->setColumns(columns);
    group->setItemIndex(itemIndex);
    return group;
}

TCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    return named(new TCheckBox(text, parent), name, geometry, plainCaption(text));
}

TSpinEdit* spinEdit(QWidget* parent, const QString& name, const QRect& geometry,
                    const QString& accessibleName)
{
    auto* spin = named(new TSpinEdit(parent), name, geometry, accessibleName);
    spin->setRange(1, 999);
    spin->setValue(1);
    return spin;
}

TCheckListBox* checkList(QWidget* parent, const QString& name, const QRect& geometry,
                         const QStringList& items, const QString& accessibleName)
{
    auto* list = named(new TCheckListBox(parent), name, geometry, accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setItemDelegate(new FixedHeightDelegate(18, list));
    list->setItems(items);
    return list;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QIcon& icon, const QRect& geometry,
                         const QString& accessibleName)
{
    auto* button = named(new QToolButton(parent), name, geometry, accessibleName);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    // The tool tip repeats the accessible name, because the button shows only an image.
    button->setToolTip(accessibleName);
    // NoFocus also makes tabOrder leave the button out of the chain.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void centred(QLineEdit* input)
{
    input->setAlignment(Qt::AlignCenter);
}

void upperCase(QLineEdit* input)
{
    input->setValidator(new UpperCaseValidator(input));
}

void digitsOnly(QLineEdit* input)
{
    // The pattern also matches the empty string, so clearing the input is allowed; typing "12a" is
    // refused at the "a".
    input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), input));
}

void inputColor(QWidget* input, const QColor& color)
{
    // Both this and blackText read the current palette and change one role only, so the two can be
    // applied to one input in either order and both changes stay.
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, color);
    input->setPalette(palette);
}

void blackText(QWidget* input)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Text, Qt::black);
    input->setPalette(palette);
}

void skipTab(QWidget* input)
{
    // ClickFocus is not NoFocus, so tabOrder still links such an input into the chain.
    input->setFocusPolicy(Qt::ClickFocus);
}

void tabOrder(std::initializer_list<QWidget*> controls)
{
    QList<QWidget*> chain;
    for (QWidget* control : controls) {
        // A radio group contributes each of its buttons, in index order, in place of itself.
        if (auto* group = qobject_cast<TRadioGroup*>(control)) {
            for (int i = 0; i < group->count(); ++i)
                chain << group->button(i);
        } else if (control->focusPolicy() != Qt::NoFocus) {
            chain << control;
        }
    }
    // Starting at 1 links each widget to the one before it, so {a, b, c} sets a then b, then b
    // then c; with zero or one widget no order is set.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace layout
