// Korvel: the month calendar with its two schedule slots.
#include <memory>

#include "forms/Unit1.h"
#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
    return zv::RunProgram(argc, argv, "Zelvanto", [] { return std::make_unique<zv::TFormMain>(); });
}
