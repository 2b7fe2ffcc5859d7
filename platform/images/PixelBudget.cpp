/*
 * Builds the over-budget error in one place, so each refusal carries the picture's size and the
 * largest square side.
 */
#include "platform/images/PixelBudget.h"

namespace zv {

PictureTooLargeError OverBudgetError(std::int64_t width, std::int64_t height) {
    return PictureTooLargeError(width, height, kLargestSquareSide);
}

void CheckPixelBudget(std::int64_t width, std::int64_t height) {
    if (!FitsPixelBudget(width, height)) throw OverBudgetError(width, height);
}

}  // namespace zv
