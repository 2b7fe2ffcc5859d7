#pragma once
// The collation behind the line order (LineOrder.h): ICU's root collation
// tailored to the order of the old platform's Japanese locale comparison.
// Not for use outside the line order.

struct UCollator;

namespace zv {

// The tailored collator at quaternary strength, built on first use and kept
// for the life of the process. Only for cloning (ucol_clone): a collator in
// use is not shared between threads. Throws std::runtime_error when ICU
// cannot build it.
const UCollator& LineOrderCollator();

}  // namespace zv
