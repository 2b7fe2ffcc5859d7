// Pixel memory of small and full-screen sizes keeps its pixels through
// copies, moves and swaps, a raster of each size starts black, and memory a
// window shows lives on after the raster let go of it.

#include <gtest/gtest.h>

#include <utility>

#include "platform/images/PixelStore.h"
#include "platform/images/Raster.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct StoreSize {
    const char* name;
    std::size_t pixels;
};

const StoreSize kSizes[] = {
    {"none", 0},
    {"one_pixel", 1},
    {"two_mib", (std::size_t{2} << 20) / sizeof(std::uint32_t)},
    {"full_hd", 1920u * 1080u},
};

// The odd multiplier gives different indexes different values modulo 2^32, so a shifted or
// misplaced pixel shows up. The seed keeps two patterns apart: pixel 0 is 7 under seed 7 and 9
// under seed 9.
void Fill(PixelStore& store, std::uint32_t seed) {
    for (std::size_t i = 0; i < store.Size(); ++i) store.Data()[i] = static_cast<std::uint32_t>(i * 2654435761u) ^ seed;
}

::testing::AssertionResult Holds(const PixelStore& store, std::size_t size, std::uint32_t seed) {
    // The size is compared first, so the loop below cannot read past the end of a shorter store.
    if (store.Size() != size) return ::testing::AssertionFailure() << "size " << store.Size() << ", not " << size;
    for (std::size_t i = 0; i < size; ++i)
        if (store.Data()[i] != (static_cast<std::uint32_t>(i * 2654435761u) ^ seed))
            return ::testing::AssertionFailure() << "pixel " << i << " differs";
    return ::testing::AssertionSuccess();
}

class PixelStoreSizes : public ::testing::TestWithParam<StoreSize> {};

TEST_P(PixelStoreSizes, CopiesMovesAndSwapsKeepThePixels) {
    const std::size_t size = GetParam().pixels;
    PixelStore original(size);
    Fill(original, 7);

    PixelStore copy(original);
    ASSERT_TRUE(Holds(copy, size, 7));
    // Two empty stores have no pixels to tell apart and may hold equal pointers.
    if (size != 0) {
        EXPECT_NE(copy.Data(), original.Data());
    }
    Fill(copy, 9);  // the copy is its own memory
    ASSERT_TRUE(Holds(original, size, 7));

    // A store that already holds three pixels must give them up, whether the new content is
    // smaller, as with sizes 0 and 1, or larger.
    PixelStore assigned(3);
    assigned = original;
    ASSERT_TRUE(Holds(assigned, size, 7));
    assigned = static_cast<const PixelStore&>(assigned);  // self-assignment keeps it
    ASSERT_TRUE(Holds(assigned, size, 7));

    PixelStore moved(std::move(copy));
    ASSERT_TRUE(Holds(moved, size, 9));
    EXPECT_EQ(copy.Size(), 0u);
    PixelStore target(5);
    target = std::move(moved);
    ASSERT_TRUE(Holds(target, size, 9));

    target.Swap(original);
    ASSERT_TRUE(Holds(target, size, 7));
    ASSERT_TRUE(Holds(original, size, 9));
}

TEST_P(PixelStoreSizes, RasterOfThatSizeStartsBlackAndCopiesWhole) {
    const std::size_t size = GetParam().pixels;
    // The Full HD size becomes 1920 × 1080; the other sizes become a single row, and size 0
    // becomes 0 × 0.
    const auto width = static_cast<std::int32_t>(size == 1920u * 1080u ? 1920 : size);
    const auto height = static_cast<std::int32_t>(size == 1920u * 1080u ? 1080 : (size ? 1 : 0));
    Raster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) ASSERT_EQ(raster.Pixel(x, y), 0xFF000000u);
    if (size == 0) return;
    raster.SetPixel(width - 1, height - 1, 0x123456);
    const Raster copy = raster;
    EXPECT_EQ(copy.Pixel(width - 1, height - 1), 0xFF123456u);
    // With a single pixel, the first corner is the one that was just set.
    if (size > 1) {
        EXPECT_EQ(copy.Pixel(0, 0), 0xFF000000u);
    }
}

TEST_P(PixelStoreSizes, KeptMemoryOutlivesTheStore) {
    const std::size_t size = GetParam().pixels;
    std::shared_ptr<const std::uint32_t[]> kept;
    {
        PixelStore store(size);
        Fill(store, 3);
        kept = store.Keeper();
        EXPECT_EQ(kept.get(), store.Data());
        PixelStore other(1);
        store = std::move(other);  // the raster moves on to other memory
    }
    if (size == 0) {
        EXPECT_EQ(kept, nullptr);
        return;
    }
    for (std::size_t i = 0; i < size; ++i)
        ASSERT_EQ(kept[i], static_cast<std::uint32_t>(i * 2654435761u) ^ 3u) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixelStoreSizes, ::testing::ValuesIn(kSizes), RowName{});

}  // namespace
}  // namespace zv::test
