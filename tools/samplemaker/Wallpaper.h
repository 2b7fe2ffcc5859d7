#pragma once
// The sample wallpaper: an evening sky over dark hills, 240 x 313 pixels.
// Laid out for the default settings: the calendar's 7 x 6 cells of 30 pixels
// from (15, 20) sit on the calm sky, the two slot labels (white text at
// y 215 and 265) on the dark hills, the weekday names (日 to 土) stand in the
// band above the grid's columns, and the two top corners carry small arrows
// for the month steps.

#include <QImage>

namespace zv {

constexpr int kSampleWallWidth = 240;
constexpr int kSampleWallHeight = 313;

// Needs a QGuiApplication.
QImage DrawWallpaper();

}  // namespace zv
