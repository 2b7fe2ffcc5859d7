#pragma once
// Korvel's icon: a small tear-off calendar page, drawn in code so the program
// carries no picture file of its own.

#include <QIcon>
#include <QImage>

namespace zv {

// The page at size x size pixels (ARGB, transparent around the page).
QImage ProgramIconImage(int size);
// 16, 24, 32 and 48 pixel versions, for window frames and task bars.
QIcon ProgramIcon();
// The same sizes of any icon drawn at size x size pixels by draw.
QIcon IconInFrameSizes(QImage (*draw)(int size));

}  // namespace zv
