#include "platform/widgets/TSpinEdit.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QRegularExpression& wholeNumber()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]*$"));
    return pattern;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// A number outside the range is still being typed: it stays as typed and the
// value follows only once it has been brought into the range.
QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    const QString text = input.trimmed();
    if (!wholeNumber().match(text).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        return QValidator::Intermediate;
    return number >= minimum() && number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TSpinEdit::fixup(QString& input) const
{
    const QString text = input.trimmed();
    if (!wholeNumber().match(text).hasMatch())
        return;
    bool ok = false;
    qlonglong number = text.toLongLong(&ok);
    if (!ok) {
        // Too many digits for any number: the nearer bound is the sign's side.
        if (text.count(QRegularExpression(QStringLiteral("[0-9]"))) == 0)
            return;
        number = text.startsWith(u'-') ? minimum() : maximum();
    }
    input = QString::number(std::clamp<qlonglong>(number, minimum(), maximum()));
}
