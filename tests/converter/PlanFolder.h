#pragma once
// A temporary folder made the current directory for one test, as Brimsel is
// started in the folder of the plan file; the old current directory comes
// back at the end.

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <string>

namespace zv::test {

class PlanFolder : public BaseFolder {
public:
    std::string Plan() const { return PathOf("Plan.txt"); }

    void WritePlan(const std::string& bytes) const { WriteBytes(Plan(), bytes); }
    std::string ReadPlan() const { return ReadBytes(Plan()); }
};

}  // namespace zv::test
