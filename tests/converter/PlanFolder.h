#pragma once
// A temporary folder made the current directory for one test, as Brimsel is
// started in the folder of the plan file; the old current directory comes
// back at the end.

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace brimsel::test {

class PlanFolder : public zv::test::BaseFolder {
public:
    std::filesystem::path Path() const { return PathOf(""); }
    std::filesystem::path Plan() const { return PathOf("Plan.txt"); }

    void WritePlan(const std::string& bytes) const { zv::test::WriteBytes(Plan(), bytes); }
    std::string ReadPlan() const { return zv::test::ReadBytes(Plan()); }
};

}  // namespace brimsel::test
