// Plan lines on any bytes, split into a plan list: the full reader, the
// day-only reader, the slot collection and the plan order. The slot
// collection must agree with the plain reading the file format gives, value
// for value and error for error.

#include "FuzzSupport.h"

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "platform/texts/NumberText.h"
#include "platform/texts/StringList.h"
#include "schedule/PlanLine.h"
#include "schedule/Slots.h"
#include "tests/support/CollationOrder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using zv::ConversionError;
using zv::SDataSet;
using zv::StringList;

// What a call gave: its value, or the message of its conversion error. Any
// other exception leaves the target and is a finding.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string error;
};

template <typename T, typename Call>
Outcome<T> Try(Call&& call) {
    Outcome<T> out;
    try {
        out.value = call();
    } catch (const ConversionError& e) {
        out.error = e.Message();
    }
    return out;
}

std::size_t ColonsIn(std::string_view line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ':'));
}

void CheckOneLine(const std::string& line) {
    const auto full = Try<SDataSet>([&] { return zv::SplitPlanLine(line); });
    if (full.value) {
        const SDataSet& d = *full.value;
        ZV_FUZZ_CHECK(d.DayNumber == zv::StrToInt(d.DayText));
        ZV_FUZZ_CHECK(d.Number == zv::StrToInt(d.LeadText));
        // The fields are the line's bytes up to the third colon.
        if (ColonsIn(line) >= 3) {
            const std::string rebuilt = d.DayText + ":" + d.LeadText + ":" + d.PlanText + ":";
            ZV_FUZZ_CHECK(line.compare(0, rebuilt.size(), rebuilt) == 0);
        }
        for (const std::string* field : {&d.DayText, &d.LeadText, &d.PlanText})
            ZV_FUZZ_CHECK(field->find(':') == std::string::npos);
    } else {
        ZV_FUZZ_CHECK(full.error.find("' は整数ではありません") != std::string::npos);
    }

    // The day-only reader never throws; it reads digits up to the first colon.
    const SDataSet date = zv::ReadLineDate(line);
    ZV_FUZZ_CHECK(date.DayText.empty() && date.LeadText.empty() && date.PlanText.empty());
    const std::size_t colon = line.find(':');
    const bool digitsFirst =
        colon != std::string::npos && std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    if (digitsFirst) {
        ZV_FUZZ_CHECK(date.Number == static_cast<std::int32_t>(colon + 1));
        ZV_FUZZ_CHECK(date.DayNumber >= 0.0);
        if (full.value && colon <= 9) ZV_FUZZ_CHECK(date.DayNumber == full.value->DayNumber);
    } else {
        ZV_FUZZ_CHECK(date.Number == -1 && date.DayNumber == -1.0);
    }
}

// The slots as the file format reads them: the full reader, then the day
// field as a real number; the first line that fails ends the collection.
struct ReferenceSlots {
    std::vector<std::string> slot1, slot2;
    std::string error;
};

void AddIfDue(const SDataSet& d, double day, double target, std::vector<std::string>& slot) {
    const double start = day - d.Number;
    if (!(start <= target && target <= day)) return;
    if (target == day) {
        slot.push_back(d.PlanText);
        return;
    }
    slot.push_back(d.PlanText + zv::Sjis(" 残り") +
                   zv::IntToStr(static_cast<std::int64_t>(std::nearbyint(day - target))) + zv::Sjis("日"));
}

ReferenceSlots CollectByHand(const std::vector<std::string>& lines, double target1, double target2) {
    ReferenceSlots out;
    try {
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            const SDataSet d = zv::SplitPlanLine(line);
            const double day = zv::StrToFloat(d.DayText);
            AddIfDue(d, day, target1, out.slot1);
            AddIfDue(d, day, target2, out.slot2);
        }
    } catch (const ConversionError& e) {
        out.error = e.Message();
    }
    return out;
}

void CheckSlots(const std::vector<std::string>& lines, std::size_t size) {
    // Targets near the first readable day, so that plans do fall due.
    double target1 = 45000.0;
    for (const std::string& line : lines) {
        std::int32_t day;
        if (zv::TryStrToInt(std::string_view(line).substr(0, line.find(':')), day)) {
            target1 = day;
            break;
        }
    }
    const double target2 = target1 + static_cast<double>(size % 7) - 3.0;

    StringList plans;
    for (const std::string& line : lines) plans.Add(line);
    StringList slot1, slot2;
    slot1.Add("left over");
    std::string error;
    try {
        zv::CollectSlots(plans, target1, target2, slot1, slot2);
    } catch (const ConversionError& e) {
        error = e.Message();
    }
    const ReferenceSlots expected = CollectByHand(lines, target1, target2);
    ZV_FUZZ_CHECK(error == expected.error);
    ZV_FUZZ_CHECK(slot1.Items() == expected.slot1);
    ZV_FUZZ_CHECK(slot2.Items() == expected.slot2);

    // Showing and cycling stay inside the lists.
    zv::SlotDisplay label;
    std::int32_t index = 0;
    zv::ShowSlot(slot1, index, label);
    for (int i = 0; i < 5; ++i) {
        zv::CycleSlot(slot1, index, label);
        ZV_FUZZ_CHECK(slot1.Count() == 0 || (index >= 0 && index < slot1.Count()));
    }
}

void CheckOrder(std::vector<std::string> lines) {
    std::vector<std::string> sorted = lines;
    zv::SortLines(sorted);
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ZV_FUZZ_CHECK(zv::test::CompareLines(sorted[i - 1], sorted[i]) <= 0);
    // Nothing lost or made up, and the order does not depend on the input's.
    std::vector<std::string> bytewise = sorted;
    std::sort(bytewise.begin(), bytewise.end());
    std::sort(lines.begin(), lines.end());
    ZV_FUZZ_CHECK(bytewise == lines);
    std::vector<std::string> again(lines.rbegin(), lines.rend());
    zv::SortLines(again);
    ZV_FUZZ_CHECK(again == sorted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = zv::SplitLines(zv::fuzz::Bytes(data, size));
    for (const std::string& line : lines) CheckOneLine(line);
    CheckSlots(lines, size);
    CheckOrder(lines);
    return 0;
}
