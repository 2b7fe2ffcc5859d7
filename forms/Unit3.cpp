#include "forms/Unit3.h"

namespace zv {

TFormOption* FormOption = nullptr;

TFormOption::TFormOption(TCalendarState& main, QSize imageFrontSize, QWidget* owner)
    : QDialog(owner), main_(main), imageFrontSize_(imageFrontSize) {}

TFormOption::~TFormOption() = default;

}  // namespace zv
