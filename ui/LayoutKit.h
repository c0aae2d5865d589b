#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TMemo;
class TRadioGroup;
class TSpinEdit;

// Small builders for the window's controls. Each gives the control its name as
// object name, an accessible name from its caption or label, its geometry in
// pixels at 96 dpi relative to its container, and nothing else: limits and
// colours are set by the page that places the control.
namespace layout {

// Colours the window uses by name.
inline QColor silver()
{
    return QColor(192, 192, 192);
}
inline QColor white()
{
    return QColor(255, 255, 255);
}

// A caption without its mnemonic marker and without the blanks and colon around it.
QString plainCaption(const QString& caption);

// A label above an input; it is not linked to the input (clicking it does nothing).
QLabel* label(QWidget* parent, const QString& forName, const QString& text, int left, int top);

TEdit* edit(QWidget* parent, const QString& name, const QRect& geometry, const QString& accessibleName);
// An edit with its label, both in the same container.
TEdit* labelledEdit(QWidget* parent, const QString& name, const QString& labelText, int labelLeft,
                    int labelTop, const QRect& geometry);
TComboBox* comboBox(QWidget* parent, const QString& name, const QRect& geometry, const QStringList& items,
                    const QString& accessibleName);
TMemo* memo(QWidget* parent, const QString& name, const QRect& geometry, const QString& accessibleName);

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title, const QRect& geometry);
// A Yes/No choice unless other items are given; nothing selected unless an index
// is given. Selecting here runs nothing: no handler is bound yet.
TRadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title, const QRect& geometry,
                        const QStringList& items = {QStringLiteral("Sim"), QStringLiteral("Não")},
                        int columns = 2, int itemIndex = -1);
TCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);
// Range 1 to 999, value 1.
TSpinEdit* spinEdit(QWidget* parent, const QString& name, const QRect& geometry,
                    const QString& accessibleName);
// No frame, items 18 pixels high, nothing checked.
TCheckListBox* checkList(QWidget* parent, const QString& name, const QRect& geometry,
                         const QStringList& items, const QString& accessibleName);
// A 23x26 button with a 16x16 image that never takes the focus.
QToolButton* speedButton(QWidget* parent, const QString& name, const QIcon& icon, const QRect& geometry,
                         const QString& accessibleName);

// Input limits and looks.
void centred(QLineEdit* input);
void upperCase(QLineEdit* input);
void digitsOnly(QLineEdit* input);
// The input's own colour, which it takes back whenever the focus leaves it.
void inputColor(QWidget* input, const QColor& color);
void blackText(QWidget* input);
// Skipped by the Tab key; a click still gives it the focus.
void skipTab(QWidget* input);

// Chains the Tab key through the controls in the order given. A radio group is
// reached through its items.
void tabOrder(std::initializer_list<QWidget*> controls);

} // namespace layout
