#pragma once

class QLineEdit;
class QString;

// Puts a text into an input whole. An input's typing rules (maximum length,
// capitals, digits only) restrict typing only: a stored value or a picked path
// longer than the limit, or in letters the rules would change, must be shown
// and saved back as it is. The maximum length is widened for as long as the text
// needs it and comes back once the text fits again.
void setWholeText(QLineEdit& input, const QString& text);
