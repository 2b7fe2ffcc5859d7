// Brimsel: converts the plan file of the previous edition in the current
// directory to the current plan line form.

#include "converter/Unit1.h"
#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
    return zv::RunProgram(argc, argv, "Brimsel", [] {
        auto window = std::make_unique<brimsel::TFormMain>();
        brimsel::FormMain = window.get();
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
