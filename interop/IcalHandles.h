#pragma once
// libical's objects owned the C++ way, so every path frees them.

#include <libical/ical.h>

#include <memory>
#include <string>

namespace zv {

struct IcalComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

struct IcalParserFree {
    void operator()(icalparser* parser) const { icalparser_free(parser); }
};
using IcalParserPtr = std::unique_ptr<icalparser, IcalParserFree>;

struct IcalRecurFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using IcalRecurPtr = std::unique_ptr<icalrecur_iterator, IcalRecurFree>;

// A component as iCalendar text.
inline std::string IcalText(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string bytes = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return bytes;
}

}  // namespace zv
