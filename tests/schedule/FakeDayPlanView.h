#pragma once
// The entry dialog as the day plan editor sees it, for tests that drive the
// editor without a window: the entry controls and the day list are fields,
// messages and questions are recorded (UTF-8), and confirmations answer from
// a queue (OK when it is empty).

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "schedule/DayPlanView.h"
#include "tests/schedule/Utf8Texts.h"

namespace zv::test {

class FakeDayPlanView : public DayPlanView {
public:
    std::string planText;
    int consecutiveDays = 1;
    int leadDays = 0;
    int selected = -1;
    std::string caption = Sjis("予定入力");
    bool timerEnabled = true;
    std::vector<std::string> items;
    std::vector<std::pair<std::string, std::string>> messages;  // UTF-8 text, title
    std::vector<std::pair<std::string, std::string>> questions;
    std::deque<bool> answers;
    int closed = 0;

    std::string PlanText() const override { return planText; }
    int ConsecutiveDays() const override { return consecutiveDays; }
    int LeadDays() const override { return leadDays; }
    int SelectedIndex() const override { return selected; }
    void SetPlanText(const std::string& text) override { planText = text; }
    void SetConsecutiveDays(int days) override { consecutiveDays = days; }
    void SetLeadDays(int days) override { leadDays = days; }
    void SetCaption(const std::string& text) override { caption = text; }
    void DisableSetupTimer() override { timerEnabled = false; }
    void AddItem(const std::string& text) override { items.push_back(text); }
    void SetItem(int index, const std::string& text) override { items.at(static_cast<std::size_t>(index)) = text; }
    void DeleteItem(int index) override {
        items.erase(items.begin() + index);
        selected = -1;  // a list box loses its selection with the selected item
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.emplace_back(U(text), U(title));
    }
    bool Confirm(const std::string& text, const std::string& title) override {
        questions.emplace_back(U(text), U(title));
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void CloseDialog() override { ++closed; }
};

}  // namespace zv::test
