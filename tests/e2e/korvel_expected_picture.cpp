// korvel_expected_picture <folder> <year> <month> <day> <out.ppm>
// Runs Korvel's calendar state without a window on the files in <folder>,
// selects the given day and writes the picture a refresh composes, so the
// whole-program test can hold Korvel's screen against it. Prints the two
// slot labels' rectangles ("label left top width height"), where the screen
// shows text drawn by the window system instead.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "calendar/CalendarState.h"
#include "platform/texts/DateTime.h"

namespace zv::test {
namespace {

bool WritePpm(const Raster& picture, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const std::uint32_t pixel = picture.Pixel(x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    return std::fclose(file) == 0;
}

void PrintLabel(const SlotLabelState& label) {
    std::printf("label %d %d %d %d\n", label.Left, label.Top, label.Width, label.Height);
}

int Run(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: korvel_expected_picture <folder> <year> <month> <day> <out.ppm>\n");
        return 2;
    }
    try {
        // The base directory is the current one, as for Korvel.
        std::filesystem::current_path(argv[1]);
        NoCalendarControls controls;  // only the state's picture is wanted
        TCalendarState state(controls);
        state.FormCreate();
        state.SelectedDate = EncodeDate(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        state.ShowDate(state.SelectedDate);
        if (!WritePpm(state.BufferBitmap, argv[5])) {
            std::fprintf(stderr, "korvel_expected_picture: cannot write %s\n", argv[5]);
            return 1;
        }
        PrintLabel(state.Label1State);
        PrintLabel(state.Label2State);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvel_expected_picture: %s\n", error.what());
        return 1;
    }
}

}  // namespace
}  // namespace zv::test

int main(int argc, char** argv) { return zv::test::Run(argc, argv); }
