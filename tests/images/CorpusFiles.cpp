/*
 * Looks up test files on disk below ZV_CORPUS_DIR and turns their paths into test names, reading
 * the folders afresh on each call.
 */
#include "CorpusFiles.h"

#include <algorithm>
#include <cctype>

namespace zv::test {

std::filesystem::path CorpusDir() { return std::filesystem::path(ZV_CORPUS_DIR); }

bool CorpusPresent(const std::string& folder) {
    std::error_code ec;
    // With ec, a failed lookup counts as absent instead of throwing.
    return std::filesystem::is_directory(CorpusDir() / folder, ec);
}

std::string CaseName(const std::string& relativePath) {
    std::string name;
    // std::isalnum is undefined for negative values, hence the cast; "gen/q5.jpg" becomes
    // "gen_q5_jpg".
    for (char c : relativePath) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<std::string> CorpusFiles(const std::string& folder, const std::string& sub, const std::string& suffix) {
    std::vector<std::string> files;
    std::error_code ec;
    const auto root = CorpusDir() / folder;
    // A folder that can't be opened sets ec and gives the end iterator, so the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(root / sub, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first because the unsigned subtraction below would wrap for names
        // shorter than suffix.
        if (!entry.is_regular_file() || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    // Directory order is unspecified; sorting keeps the case order stable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace zv::test
