#pragma once
// The outside corpus (../shared/corpus) as lists of test cases. A missing
// corpus gives one case that skips, so the run says why nothing was checked.

#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

std::filesystem::path CorpusDir();
bool CorpusPresent(const std::string& folder);

// A test name part made of the file's path: letters, digits and "_".
std::string CaseName(const std::string& relativePath);

// Regular files below corpus/<folder>/<sub> whose names end in suffix, as
// paths relative to corpus/<folder>, sorted.
std::vector<std::string> CorpusFiles(const std::string& folder, const std::string& sub, const std::string& suffix);

constexpr const char* kCorpusAbsent = "corpus_absent";

}  // namespace zv::test
