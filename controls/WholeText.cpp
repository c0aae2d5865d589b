/*
 * Sets a line edit's text past its maximum length and validator. The typing limit is parked in a
 * dynamic property until a textChanged handler finds that the text fits.
 */
#include "controls/WholeText.h"

#include <QLineEdit>
#include <QValidator>
#include <QVariant>

namespace {

const char* const kTypingLimit = "pdvTypingLimit";
const char* const kTypingLimitWatched = "pdvTypingLimitWatched";

// Connected once per input, marked by the second property. Restoring only when the text fits keeps
// setMaxLength from cutting the text.
void restoreLimitOnceTextFits(QLineEdit& input)
{
    if (input.property(kTypingLimitWatched).toBool())
        return;
    input.setProperty(kTypingLimitWatched, true);
    QObject::connect(&input, &QLineEdit::textChanged, &input, [&input] {
        const QVariant limit = input.property(kTypingLimit);
        if (limit.isValid() && input.text().size() <= limit.toInt()) {
            input.setProperty(kTypingLimit, QVariant());
            input.setMaxLength(limit.toInt());
        }
    });
}

} // namespace

void setWholeText(QLineEdit& input, const QString& text)
{
    const QVariant kept = input.property(kTypingLimit);
    // A parked limit wins over a widened maxLength: with a limit of 10, a 15-character text sets
    // 15, and a later 8-character text restores 10.
    const int typingLimit = kept.isValid() ? kept.toInt() : input.maxLength();
    if (text.size() > typingLimit) {
        restoreLimitOnceTextFits(input);
        input.setProperty(kTypingLimit, typingLimit);
        input.setMaxLength(int(text.size()));
    }
    // QLineEdit lets its validator rewrite a text set from code.
    const QValidator* validator = input.validator();
    input.setValidator(nullptr);
    input.setText(text);
    input.setValidator(validator);
}
