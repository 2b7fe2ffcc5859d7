#pragma once
// What the calendar state does to the main window's controls. The window
// implements it; tests implement a fake that records the calls.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/SlotLabelState.h"
#include "platform/images/Raster.h"
#include "platform/texts/StringList.h"

namespace zv {

// What the settings dialog hands back when the user applies it: the stored
// settings (the window's position left out) and each slot font with the
// style the settings file does not keep.
struct ChosenSettings {
    OptionValues Options;
    std::array<SlotFont, 2> Fonts;
};

class CalendarControls {
public:
    virtual ~CalendarControls() = default;

    // Window caption, code page 932.
    virtual void SetCaption(const std::string& caption) = 0;
    // Puts the finished picture on screen in one step (copy at (0, 0)).
    virtual void ShowPicture(const Raster& picture) = 0;
    // Sizes the picture control, then the window's client area.
    virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
    // What resting the pointer on the picture shows, code page 932; empty
    // for nothing.
    virtual void SetPictureHint(const std::string& hint) = 0;

    // slot is 1 (Label1) or 2 (Label2).
    // Bounds, font face and points, colours, transparency and hint.
    virtual void ApplySlotLabel(int slot, const SlotLabelState& label) = 0;
    // The text a refresh or a click shows, with the bold state.
    virtual void SetSlotText(int slot, const std::string& caption, bool bold) = 0;

    // Window position on the screen (outer left and top).
    virtual std::int32_t WindowLeft() const = 0;
    virtual std::int32_t WindowTop() const = 0;
    virtual void SetWindowLeft(std::int32_t left) = 0;
    virtual void SetWindowTop(std::int32_t top) = 0;

    // Create the dialog, show it modally, free it; return once it has closed.
    // The plan list the entry dialog committed; nothing when it was cancelled.
    virtual std::optional<StringList> RunEntryDialog() = 0;
    // What the user applied; nothing when the dialog was cancelled.
    virtual std::optional<ChosenSettings> RunSettingsDialog() = 0;

    // Tells the user that the plan file held bytes its reading left out
    // (after a NUL) and that its old bytes are kept at copyPath
    // (file-system bytes) before it is saved over.
    virtual void ShowDamagedFileKept(const std::string& copyPath) = 0;
    // Tells the user something about the plan file that needs no answer
    // (UTF-8 text, caption "予定ファイル").
    virtual void ShowPlanFileNotice(const std::string& text) = 0;

    // The About window lives from its first request until the main window closes.
    virtual void CreateAboutWindow() = 0;
    virtual void ShowAboutWindow() = 0;  // modeless
    virtual void FreeAboutWindow() = 0;
};

// Controls that take every call and do nothing, at (0, 0): the calendar state
// run without a window (benchmarks, tools), and a base for fakes that watch
// only a few calls.
class NoCalendarControls : public CalendarControls {
public:
    void SetCaption(const std::string&) override {}
    void ShowPicture(const Raster&) override {}
    void SetClientSize(std::int32_t, std::int32_t) override {}
    void SetPictureHint(const std::string&) override {}
    void ApplySlotLabel(int, const SlotLabelState&) override {}
    void SetSlotText(int, const std::string&, bool) override {}
    std::int32_t WindowLeft() const override { return 0; }
    std::int32_t WindowTop() const override { return 0; }
    void SetWindowLeft(std::int32_t) override {}
    void SetWindowTop(std::int32_t) override {}
    std::optional<StringList> RunEntryDialog() override { return std::nullopt; }
    std::optional<ChosenSettings> RunSettingsDialog() override { return std::nullopt; }
    void ShowDamagedFileKept(const std::string&) override {}
    void ShowPlanFileNotice(const std::string&) override {}
    void CreateAboutWindow() override {}
    void ShowAboutWindow() override {}
    void FreeAboutWindow() override {}
};

}  // namespace zv
