#pragma once
// Windows for the start-up figures. EmptyWindow is the baseline: a window of
// the wallpaper's size that paints nothing. PictureWindow is the main window
// cut down to what start-up shows: the calendar state drives it as it drives
// the real window, and ShowPicture shows the raster from its own memory, as
// the main window does.

#include <QImage>
#include <QWidget>

#include "calendar/CalendarControls.h"
#include "platform/images/Raster.h"

namespace zv::bench {

class PictureWindow : public QWidget, public NoCalendarControls {
public:
    bool Painted = false;

    void SetCaption(const std::string& caption) override;
    void ShowPicture(const Raster& picture) override;
    void SetClientSize(std::int32_t width, std::int32_t height) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage view_;
};

class EmptyWindow : public QWidget {
public:
    bool Painted = false;

protected:
    void paintEvent(QPaintEvent*) override { Painted = true; }
};

// Shows the window and handles events until it has painted once.
template <class Window>
void ShowUntilPainted(Window& window);

}  // namespace zv::bench
