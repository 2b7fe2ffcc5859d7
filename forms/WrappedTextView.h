#pragma once
// A read-only text area for a long plain text (the About window's help text):
// the text wrapped at the area's width, between words and between Japanese
// characters, scrolled by lines with the vertical scroll bar; the mouse selects
// and the usual keys and the context menu copy.
//
// A QPlainTextEdit lays a paragraph out whole, shaping every character, each
// time the paragraph or the width changes, and for a line without spaces in
// time that grows with the square of its length: a 1 MB line froze the
// program for most of a minute, and 16 MiB of short lines took seconds to
// become a document. Here one pass over the text with cached character widths
// makes the table of wrapped lines, and only the lines in view are drawn.

#include <QAbstractScrollArea>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

class QMenu;

namespace zv {

class WrappedTextView : public QAbstractScrollArea {
public:
    explicit WrappedTextView(const QString& text, QWidget* parent = nullptr);

    void setPlainText(const QString& text);
    const QString& toPlainText() const { return text_; }

    // The text as wrapped at the present width, one entry a line on screen,
    // without the line breaks of the text.
    int LineCount() const;
    QString LineText(int line) const;
    // How wide the line's characters are, as the wrapping measured them.
    qreal LineWidth(int line) const;
    // How wide a line may be before it wraps.
    qreal WrapWidth() const;

    QString SelectedText() const;
    void SelectAll();
    void Copy() const;
    // The selection, as positions in the text.
    qsizetype SelectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype SelectionEnd() const { return std::max(anchor_, cursor_); }
    void Select(qsizetype from, qsizetype to);
    // Scrolls so that the line holding position shows.
    void ScrollTo(qsizetype position);
    // Where a character is drawn, in the text area's own coordinates; and the
    // position nearest a point there.
    QRect CharacterRect(qsizetype position) const;
    qsizetype PositionAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qsizetype LineStart(int line) const;
    qsizetype LineEnd(int line) const;  // before the line break, if it ends in one
    int LineAt(qsizetype position) const;
    int LineHeight() const;
    int LinesInView() const;
    float Advance(qsizetype at) const;
    float CachedAdvance(char16_t c) const;
    qreal XAt(int line, qsizetype position) const;
    // Wraps the text at the present width unless it is already: at the first
    // showing, not for every change of size or text before it.
    void EnsureWrapped() const;
    void Rewrap() const;
    void UpdateScrollBar();
    void DrawLine(QPainter& painter, int line, int top) const;

    QString text_;
    mutable std::vector<std::int32_t> lineStarts_;  // into text_; the text is at most 16 Mi characters
    mutable qreal wrappedAt_ = -1;                  // the width it was wrapped at; -1 when not yet
    mutable std::vector<float> advances_;           // by UTF-16 unit; negative until measured
    qsizetype anchor_ = 0;                          // the selection runs from anchor_ to cursor_
    qsizetype cursor_ = 0;
    bool selecting_ = false;
};

}  // namespace zv
