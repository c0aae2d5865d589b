#pragma once

#include <QSpinBox>

// A whole-number spin edit. (Clamping of typed values comes with the layout work.)
class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr) : QSpinBox(parent) {}
};
