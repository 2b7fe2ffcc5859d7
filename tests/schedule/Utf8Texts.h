#pragma once
// Code page 932 texts as UTF-8, so that expectations and failure output read
// as the user sees them.

#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"

namespace zv::test {

inline std::string U(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

inline std::vector<std::string> U(const std::vector<std::string>& cp932) {
    std::vector<std::string> out;
    for (const auto& s : cp932) out.push_back(U(s));
    return out;
}

}  // namespace zv::test
