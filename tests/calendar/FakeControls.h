#pragma once
// Stands in for the main window: records what the calendar state does to its
// controls, in order, and keeps the last values shown.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/CalendarControls.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/NumberText.h"

namespace zv::test {

class FakeControls : public CalendarControls {
public:
    std::vector<std::string> Log;  // one entry per call, texts as UTF-8
    std::string Caption;           // code page 932
    Raster Picture;
    std::int32_t ClientWidth = 0, ClientHeight = 0;
    std::string PictureHint;   // code page 932
    SlotLabelState Labels[3];  // [1] and [2]
    std::int32_t Left = 204, Top = 108;
    // What the user commits in the entry dialog; cancelled when it gives nothing.
    std::function<std::optional<StringList>()> EntryDialog;
    // What the user applies in the settings dialog; cancelled when unset.
    std::function<std::optional<ChosenSettings>()> SettingsDialog;
    int AboutWindows = 0;  // alive

    void SetCaption(const std::string& caption) override {
        Caption = caption;
        Log.push_back("caption " + Cp932ToUtf8Lossy(caption));
    }
    void ShowPicture(const Raster& picture) override {
        Picture = picture;
        Log.push_back("picture");
    }
    void SetClientSize(std::int32_t width, std::int32_t height) override {
        ClientWidth = width;
        ClientHeight = height;
        Log.push_back("client " + IntToStr(width) + "x" + IntToStr(height));
    }
    void SetPictureHint(const std::string& hint) override {
        PictureHint = hint;
        Log.push_back("hint " + Cp932ToUtf8Lossy(hint));
    }
    void ApplySlotLabel(int slot, const SlotLabelState& label) override {
        const std::string caption = Labels[slot].Caption;
        const bool bold = Labels[slot].Bold;
        Labels[slot] = label;
        Labels[slot].Caption = caption;  // only SetSlotText changes these
        Labels[slot].Bold = bold;
        Log.push_back("label" + IntToStr(slot));
    }
    void SetSlotText(int slot, const std::string& caption, bool bold) override {
        Labels[slot].Caption = caption;
        Labels[slot].Bold = bold;
        Log.push_back("text" + IntToStr(slot) + " " + Cp932ToUtf8Lossy(caption) + (bold ? " bold" : ""));
    }
    std::int32_t WindowLeft() const override { return Left; }
    std::int32_t WindowTop() const override { return Top; }
    void SetWindowLeft(std::int32_t left) override {
        Left = left;
        Log.push_back("left " + IntToStr(left));
    }
    void SetWindowTop(std::int32_t top) override {
        Top = top;
        Log.push_back("top " + IntToStr(top));
    }
    std::optional<StringList> RunEntryDialog() override {
        Log.push_back("entry dialog");
        return EntryDialog ? EntryDialog() : std::nullopt;
    }
    std::optional<ChosenSettings> RunSettingsDialog() override {
        Log.push_back("settings dialog");
        return SettingsDialog ? SettingsDialog() : std::nullopt;
    }
    void ShowDamagedFileKept(const std::string& copyPath) override { Log.push_back("damaged kept " + copyPath); }
    void ShowPlanFileNotice(const std::string& text) override { Log.push_back("notice " + text); }
    void CreateAboutWindow() override {
        ++AboutWindows;
        Log.push_back("about create");
    }
    void ShowAboutWindow() override { Log.push_back("about show"); }
    void FreeAboutWindow() override {
        --AboutWindows;
        Log.push_back("about free");
    }
};

}  // namespace zv::test
