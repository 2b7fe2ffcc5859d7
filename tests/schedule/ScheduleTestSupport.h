#pragma once
// Helpers shared by the schedule tests: readable code page 932 texts and
// temporary folders on the real file system.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/StringList.h"

namespace zv::testing {

// cp932 bytes from a UTF-8 literal, so expectations read as the user sees them.
inline std::string S(const std::string& utf8) { return Sjis(utf8); }

// A cp932 text as UTF-8 for failure output.
inline std::string U(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

inline std::vector<std::string> U(const std::vector<std::string>& cp932) {
    std::vector<std::string> out;
    for (const auto& s : cp932) out.push_back(U(s));
    return out;
}

inline StringList ListOf(const std::vector<std::string>& lines) {
    StringList list;
    for (const auto& line : lines) list.Add(line);
    return list;
}

// A fresh folder that is removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zv-schedule-") + info->test_suite_name() + "-" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing separator, as the base directory is kept.
    std::string Base() const { return path_.string() + "/"; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace zv::testing
