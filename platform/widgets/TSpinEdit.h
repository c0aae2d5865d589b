#pragma once

#include <QSpinBox>

// A whole-number spin edit. Any whole number may be typed; one outside the range
// is brought to the nearer bound when the typing ends (the focus leaves or Enter
// is pressed). The up and down buttons step within the range.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
