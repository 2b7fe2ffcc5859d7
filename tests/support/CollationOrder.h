#pragma once
// The collation order of plan lines, stated on its own for the tests and the
// fuzz targets: the order SortLines keeps (platform/texts/LineOrder.h) without
// its last step, the byte order between lines the collation finds equal. A
// sorted list must never have a line that compares above the next one.

#include <string_view>

#include "platform/texts/LineCollation.h"

namespace zv::test {

// Negative, 0 or positive. 0 means equal to the collation: differing only in
// letter case, in code page 932 duplicates of one character, or in control
// characters, which it passes over entirely. Bytes the code page does not
// decode still take part, each as a character of its own that sorts after
// all letters.
inline int CompareLines(std::string_view a, std::string_view b) {
    LineCollation& collation = LineCollation::ForThisThread();
    thread_local OrderText left, right;
    collation.Prepare(a, left);
    collation.Prepare(b, right);
    return collation.Compare(left, right);
}

}  // namespace zv::test
