#pragma once
// A StringList of the given lines, so a test's plan list reads as a list.

#include <string>
#include <vector>

#include "platform/texts/StringList.h"

namespace zv::test {

inline StringList ListOf(const std::vector<std::string>& lines) {
    StringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

}  // namespace zv::test
