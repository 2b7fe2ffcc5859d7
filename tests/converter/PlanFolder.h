#pragma once
// A temporary folder made the current directory for one test, as Brimsel is
// started in the folder of the plan file; the old current directory comes
// back at the end.

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace brimsel::test {

class PlanFolder {
public:
    PlanFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(Path()); }
    ~PlanFolder() { std::filesystem::current_path(previous_); }
    PlanFolder(const PlanFolder&) = delete;
    PlanFolder& operator=(const PlanFolder&) = delete;

    std::filesystem::path Path() const { return dir_.path().toStdString(); }
    std::filesystem::path Plan() const { return Path() / "Plan.txt"; }

    void WritePlan(const std::string& bytes) const {
        std::ofstream out(Plan(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string ReadPlan() const {
        std::ifstream in(Plan(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    QTemporaryDir dir_;
    std::filesystem::path previous_;
};

}  // namespace brimsel::test
