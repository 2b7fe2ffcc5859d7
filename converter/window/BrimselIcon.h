#pragma once
// Brimsel's icon: Korvel's calendar page with a round green badge carrying a
// right arrow, so the converter's window and menu entry tell apart from
// Korvel's at a glance while still looking like its companion.

#include <QIcon>
#include <QImage>

namespace brimsel {

// The icon at size x size pixels (ARGB, transparent around the page).
QImage BrimselIconImage(int size);
// 16, 24, 32 and 48 pixel versions, for the window frame and task bars.
QIcon BrimselIcon();

}  // namespace brimsel
