#pragma once
// Where the programs' windows open that the window system does not place:
// the dialogs, the About window and Brimsel's window.

class QWidget;

namespace zv {

// Moves window so that its outer frame (where the window system has told
// it; before that its own size) stands in the middle of the free part of
// the screen: its owner's screen when it has one, else its own.
void CentreOnScreen(QWidget& window);

}  // namespace zv
