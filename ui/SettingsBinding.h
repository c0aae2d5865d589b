#pragma once

#include "store/SettingsSave.h"

class QWidget;
struct Form1Controls;

namespace store {
struct Column;
class SettingsRow;
} // namespace store

namespace ui {

// The control that shows a column, found by its object name; null when the
// window has none.
QWidget* controlOf(const Form1Controls& controls, const store::Column& column);

// Fills the column's control from the row by the column's encoding. A missing
// column raises the row's "Field '...' not found".
void loadColumn(Form1Controls& controls, const store::Column& column, const store::SettingsRow& row);

// What the column's control gives to be written, by the column's encoding: a
// number or a text. Raises when the control holds nothing that can be saved
// (a number edit without a number, a module type not chosen).
store::ControlValue controlValue(const Form1Controls& controls, const store::Column& column);

} // namespace ui
