#pragma once
// The up-down arrow pair both dialogs attach to a read-only edit: the edit
// shows the position in decimal, the arrows and the up and down keys (while
// the edit has the focus) step it by one, and it stops at its ends. It never
// takes the focus itself, so the Tab key passes over it.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zv {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QWidget* parent, const QString& name);

    // The edit that shows the position and passes its arrow keys here.
    void Associate(QLineEdit* edit);
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    int Position() const { return position_; }
    // Brought into the range, as the control can show nothing else.
    void SetPosition(int position);
    // One arrow press: +1 up, -1 down; no wrap-around.
    void Step(int delta);

    // The caption of the label beside the control, for screen readers: the
    // control is named after it, its arrows "…を増やす" and "…を減らす".
    void SetCaption(const QString& caption);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPosition();

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* edit_ = nullptr;
    int minimum_ = 0, maximum_ = 100, position_ = 0;
};

}  // namespace zv
