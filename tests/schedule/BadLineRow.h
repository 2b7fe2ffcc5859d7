#pragma once
// A row of the tables of Plan.txt lines that do not read: the line and the
// message of the ConversionError it raises, whichever reader meets it first.

#include <string>

namespace zv::test {

struct BadLineRow {
    const char* name;
    std::string line;
    std::string message;  // UTF-8
};

}  // namespace zv::test
