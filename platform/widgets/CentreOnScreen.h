#pragma once
// Where the programs' windows open that the window system does not place:
// the dialogs and the About window over the main window, Brimsel's window
// in the middle of the screen.

class QWidget;

namespace zv {

// Moves window so that its outer frame (where the window system has told
// it; before that its own size) stands in the middle of the free part of
// the screen: its owner's screen when it has one, else its own.
void CentreOnScreen(QWidget& window);

// A dialog or tool window over the window it belongs to: its frame centred
// on the owner's, moved whole onto the owner's screen where it would stick
// out. Without a shown owner it goes to the middle of the screen. On
// native Wayland it is left where it is: the compositor places a window's
// transient child over it, and a program cannot move its windows there.
void CentreOverOwner(QWidget& window);

}  // namespace zv
