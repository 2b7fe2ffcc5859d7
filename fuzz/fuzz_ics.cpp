// An iCalendar file of any bytes read as plans: only the file error, or plan
// lines in the form Korvel writes, within the days an import takes; those
// lines exported and read again give as many lines back.

#include "FuzzSupport.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "interop/EventPlans.h"
#include "interop/PlanEvents.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "schedule/PlanLine.h"

namespace {

bool IsPlanLine(const std::string& line, const zv::PlanWindow& window) {
    if (line.empty() || line.back() != ':' || line.find(':') == std::string::npos) return false;
    const zv::PlanLineView plan = zv::ViewPlanLine(line);
    if (plan.DayNumber < window.First() || plan.Number < 0 || plan.Number > 100) return false;
    // The text: the bytes between the second colon and the last, no colon.
    if (plan.DayText.size() + plan.LeadText.size() + plan.PlanText.size() + 3 != line.size()) return false;
    return zv::Cp932ToUtf8(plan.PlanText).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zoneSet = [] {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    const zv::PlanWindow window{zv::EncodeDate(2027, 1, 1), 30};
    zv::EventPlans read;
    try {
        read = zv::ReadEventPlans(zv::fuzz::Bytes(data, size), "fuzz.ics", window);
    } catch (const zv::IcsFileError&) {
        return 0;
    }
    for (const std::string& line : read.Lines) ZV_FUZZ_CHECK(IsPlanLine(line, window));
    ZV_FUZZ_CHECK(read.Lines.empty() == (read.Events == 0));

    const zv::PlanExport exported = zv::ExportPlans(read.Lines);
    ZV_FUZZ_CHECK(exported.Events == static_cast<std::int64_t>(read.Lines.size()));
    ZV_FUZZ_CHECK(exported.NotPlanLines == 0);
    const zv::EventPlans again = zv::ReadEventPlans(exported.Calendar, "again.ics", window);
    ZV_FUZZ_CHECK(again.Lines.size() == read.Lines.size());
    return 0;
}
