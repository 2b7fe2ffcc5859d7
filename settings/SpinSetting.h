#pragma once
// A setting shown in a spin control of the settings dialog. The control holds
// a signed 16-bit position within its range, which a value read from the
// settings file need not fit (a hand-edited Option.dat, a label placed past
// 1000). Such a value is shown at the nearest position the control can take,
// and comes back unchanged unless the user moves the control: opening the
// dialog and applying it never changes what the user did not touch.

#include <algorithm>
#include <cstdint>

namespace zv {

class SpinSetting {
public:
    // stored: the setting's value; minimum, maximum: the control's range.
    SpinSetting(std::int32_t stored, int minimum, int maximum)
        : stored_(stored),
          shown_(std::clamp<int>(static_cast<std::int16_t>(stored), minimum, std::max(minimum, maximum))) {}
    SpinSetting() = default;

    // The control's position for the stored value: its low 16 bits as a
    // signed number, brought into the range.
    int Shown() const { return shown_; }
    // What the setting becomes for the control's position when the dialog is
    // applied: the stored value while the control stands where it was
    // shown, else the position.
    std::int32_t Applied(int position) const { return position == shown_ ? stored_ : position; }

private:
    std::int32_t stored_ = 0;
    int shown_ = 0;
};

}  // namespace zv
