/*
 * Defines the entry dialog's global pointer and its binding to the calendar state.
 */
#include "forms/Unit2.h"

namespace zv {

TFormInput* FormInput = nullptr;

TFormInput::TFormInput(TCalendarState& main, QWidget* owner) : QDialog(owner), main_(main) {}

TFormInput::~TFormInput() = default;

}  // namespace zv
