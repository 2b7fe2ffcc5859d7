#pragma once
// What the benchmark programs that show windows share: the offscreen
// platform with a runtime folder of their own, and waiting for a paint.

#include <QWidget>

namespace zv::bench {

// Chooses the offscreen platform and, where the session has none, a private
// runtime folder (Qt warns on every start without one). Call first in main.
void UseOffscreenWindows();
// Removes the runtime folder UseOffscreenWindows made, if it made one.
void RemoveOwnRuntimeFolder();

// Shows window and handles events until `part` has painted once, for at most
// a minute; false when it never did.
bool ShowUntilPainted(QWidget& window, QWidget& part);

}  // namespace zv::bench
