#pragma once
// Data-driven tests are tables of rows, each with a readable `name`: it names
// the row's test (INSTANTIATE_TEST_SUITE_P(..., RowName{})) and is what a
// failure prints for the row. GoogleTest finds PrintTo only in the row
// type's own namespace, so a file whose rows live in an anonymous namespace
// says `using test::PrintTo;` in it.

#include <ostream>
#include <string>

namespace zv::test {

template <typename Row>
requires requires(const Row& row) { std::string(row.name); }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace zv::test
