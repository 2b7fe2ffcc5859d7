/*
 * Wraps, draws and selects a read-only text kept as one string with a table of line starts. A new
 * text or font marks the table stale, and LineCount() or LineAt() rebuilds it through
 * EnsureWrapped(), so one of them must run before LineStart(). The scroll bar counts lines, its
 * value being the index of the top one. Rewrap(), XAt(), DrawLine() and PositionAt() must measure
 * characters alike, or text, highlight and clicks drift apart. Mouse and keys set anchor_ and
 * cursor_, which painting and copying read, and an accessibility wrapper hands the same state to
 * screen readers.
 */
#include "forms/WrappedTextView.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zv {
namespace {

// As a QPlainTextEdit lays its text out: 4 pixels around the text, tab stops
// every 80 pixels.
constexpr int kMargin = 4;
constexpr qreal kTabStop = 80;

// What the wrapping asks of a character, looked up in one table.
enum : std::uint8_t { kSpace = 1, kWide = 2, kNoStart = 4, kNoEnd = 8, kBreakAfter = 16, kDigit = 32 };

// Built once, at the first call, and indexed directly by UTF-16 unit. The kinds are bits that add
// up: an exclamation mark is both kNoStart and kBreakAfter, and the ideographic space both kSpace
// and kWide.
const std::array<std::uint8_t, 0x10000>& Kinds() {
    static const auto kinds = [] {
        std::array<std::uint8_t, 0x10000> table{};
        for (char16_t c : std::u16string_view(u" \t\u3000")) table[c] |= kSpace;
        // Japanese (and other East Asian) characters: a line may break beside them.
        const auto wide = [&](char16_t from, char16_t to) {
            for (char32_t c = from; c <= to; ++c) table[c] |= kWide;
        };
        wide(0x2E80, 0x9FFF);
        wide(0xAC00, 0xD7A3);
        wide(0xF900, 0xFAFF);
        wide(0xFE30, 0xFE4F);
        wide(0xFF00, 0xFFEF);
        // Characters that may not begin a line (closing brackets and
        // punctuation, small kana, the long vowel mark) or end one (opening
        // brackets).
        for (char16_t c :
             std::u16string_view(u")]},.:;!?%、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》〙〗〟’”｠»"
                                 u"ァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖｧｨｩｪｫｬｭｮｯｰ｡｣､･"))
            table[c] |= kNoStart;
        for (char16_t c : std::u16string_view(u"([{（［｛「『【〔〈《〘〖〝‘“｟«｢")) table[c] |= kNoEnd;
        // A line may also begin after a slash, a hyphen or an exclamation or
        // question mark (in a path, a compound word), but not before a digit.
        for (char16_t c : std::u16string_view(u"/-?!")) table[c] |= kBreakAfter;
        for (char16_t c = u'0'; c <= u'9'; ++c) table[c] |= kDigit;
        return table;
    }();
    return kinds;
}

bool IsSpace(char16_t c) { return Kinds()[c] & kSpace; }

// Whether a line may begin at a character, given the one before it on the
// same line: after spaces, beside Japanese characters, after a slash or a hyphen.
bool MayBreakBefore(const std::array<std::uint8_t, 0x10000>& kinds, char16_t before, char16_t c) {
    const std::uint8_t was = kinds[before];
    const std::uint8_t is = kinds[c];
    // Tested first, as it overrides the rest: spaces hang at the end of the line before, and a
    // break at a low surrogate would cut a pair in two.
    if ((is & kSpace) || QChar::isLowSurrogate(c)) return false;
    // After a space even a closing bracket may begin a line; kNoStart counts only in the tests
    // below.
    if (was & kSpace) return true;
    // "a/b" may break before the b, "1/2" stays whole because of the digit, and "?!" because the
    // second mark may not begin a line.
    if ((was & kBreakAfter) && !(is & (kNoStart | kDigit))) return true;
    // One wide neighbour is enough: "abc漢" may break before 漢, but "漢）" and "（漢" may not break
    // inside.
    return ((was | is) & kWide) && !(is & kNoStart) && !(was & kNoEnd);
}

// The stop lies strictly after x, so a tab has some width even when it starts on a stop: 79 gives
// 80, 80 gives 160.
qreal NextTabStop(qreal x) { return (std::floor(x / kTabStop) + 1) * kTabStop; }

// For screen readers, as a read-only text area: its text, the selection, and
// where each character shows.
class AccessibleWrappedText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleWrappedText(WrappedTextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the interface comes before the conversion to void*: with two base classes
        // the text interface sits at its own address within the object, and the caller uses the
        // pointer as exactly that type.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        // The value is the whole text; the other kinds, such as the name, come from the widget.
        if (kind == QAccessible::Value) return View().toPlainText();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The view has one selection at most, so another index, or an empty selection, reports 0
        // to 0.
        if (index == 0 && selectionCount() == 1) {
            *start = static_cast<int>(View().SelectionStart());
            *end = static_cast<int>(View().SelectionEnd());
        }
    }
    int selectionCount() const override { return View().SelectionStart() < View().SelectionEnd() ? 1 : 0; }
    // There is room for one selection only, so adding one replaces the one before.
    void addSelection(int start, int end) override { View().Select(start, end); }
    void removeSelection(int) override { View().Select(0, 0); }
    void setSelection(int, int start, int end) override { View().Select(start, end); }
    int cursorPosition() const override { return static_cast<int>(View().SelectionEnd()); }
    void setCursorPosition(int position) override { View().Select(position, position); }
    QString text(int start, int end) const override { return View().toPlainText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(View().toPlainText().size()); }
    QRect characterRect(int offset) const override {
        // CharacterRect() answers in the coordinates of the whole widget, so the view maps it to
        // the screen. PositionAt() takes viewport coordinates, which is why offsetAtPoint() maps
        // through the viewport instead.
        const QRect local = View().CharacterRect(offset);
        return QRect(View().mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(View().PositionAt(View().viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { View().ScrollTo(start); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a WrappedTextView.
    WrappedTextView& View() const { return *static_cast<WrappedTextView*>(widget()); }
};

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    // WrappedTextView declares no Q_OBJECT, so the class name Qt passes is that of a base class;
    // the dynamic_cast recognises the view instead. Null leaves the object to Qt's other
    // factories.
    if (auto* view = dynamic_cast<WrappedTextView*>(object)) return new AccessibleWrappedText(view);
    return nullptr;
}

}  // namespace

WrappedTextView::WrappedTextView(const QString& text, QWidget* parent) : QAbstractScrollArea(parent) {
    // The static's initialiser runs once in the program, with the first view made, so the factory
    // is not installed again for each view.
    static const bool accessible = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // One step is one line, as the bar's values are line numbers and not pixels.
    verticalScrollBar()->setSingleStep(1);
    setPlainText(text);
}

void WrappedTextView::setPlainText(const QString& text) {
    text_ = text;
    // Positions in the old text mean nothing in the new one, so the selection goes back to the
    // start.
    anchor_ = cursor_ = 0;
    // Marks the table stale even though the width is the same. A hidden view leaves the wrapping
    // to showEvent().
    wrappedAt_ = -1;
    if (isVisible()) UpdateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int WrappedTextView::LineCount() const {
    EnsureWrapped();
    // At least 1: Rewrap() enters a first line at 0 before it reads any text, so an empty text has
    // one empty line.
    return static_cast<int>(lineStarts_.size());
}

void WrappedTextView::EnsureWrapped() const {
    // Comparing with != is exact here, as the width is a whole number of pixels. WrapWidth() is at
    // least 1, so the mark of -1 never matches it.
    if (wrappedAt_ != WrapWidth()) Rewrap();
}

// These take a line that LineCount() has counted: the text is wrapped.
qsizetype WrappedTextView::LineStart(int line) const { return lineStarts_[static_cast<std::size_t>(line)]; }

qsizetype WrappedTextView::LineEnd(int line) const {
    const qsizetype end = line + 1 < LineCount() ? LineStart(line + 1) : text_.size();
    // In "ab\ncd" the lines start at 0 and 3, and the first ends at 2, before its break. The test
    // against the start protects an empty line: after "ab\n" the last line starts and ends at 3,
    // and the break before it belongs to the line above.
    return end > LineStart(line) && text_[end - 1] == u'\n' ? end - 1 : end;
}

int WrappedTextView::LineAt(qsizetype position) const {
    EnsureWrapped();
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return std::max(0, static_cast<int>(after - lineStarts_.begin()) - 1);
}

QString WrappedTextView::LineText(int line) const {
    if (line < 0 || line >= LineCount()) return {};
    return text_.mid(LineStart(line), LineEnd(line) - LineStart(line));
}

qreal WrappedTextView::LineWidth(int line) const {
    if (line < 0 || line >= LineCount()) return 0;
    // Without the spaces at its end, which may run past the edge.
    qsizetype end = LineEnd(line);
    while (end > LineStart(line) && IsSpace(text_[end - 1].unicode())) --end;
    return XAt(line, end) - kMargin;
}

// At least 1 pixel, however narrow the view, so that wrapping has a width to work with.
qreal WrappedTextView::WrapWidth() const { return std::max(1, viewport()->width() - 2 * kMargin); }

int WrappedTextView::LineHeight() const {
    const QFontMetricsF metrics(font());
    // Rounded up so that lines do not overlap, and at least 1 because LinesInView() and
    // PositionAt() divide by it.
    return std::max(1, static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())));
}

// Counts whole lines only, and at least one, so that a page step still moves in a very low view.
int WrappedTextView::LinesInView() const { return std::max(1, (viewport()->height() - kMargin) / LineHeight()); }

float WrappedTextView::Advance(qsizetype at) const {
    const char16_t c = text_[at].unicode();
    if (QChar::isLowSurrogate(c)) return 0;  // measured with its high half
    if (QChar::isHighSurrogate(c)) {
        // A pair is measured as one character and its whole width is booked on the high half. It
        // bypasses the cache, which has one entry per single unit; a high half without its partner
        // counts as 0.
        if (at + 1 < text_.size() && QChar::isLowSurrogate(text_[at + 1].unicode()))
            return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(text_.mid(at, 2)));
        return 0;
    }
    return CachedAdvance(c);
}

float WrappedTextView::CachedAdvance(char16_t c) const {
    // Allocated at the first measurement and filled one character at a time. changeEvent() empties
    // it, since the widths hold for one font only.
    if (advances_.empty()) advances_.assign(0x10000, -1.0f);
    float& advance = advances_[c];
    if (advance < 0) advance = static_cast<float>(QFontMetricsF(font()).horizontalAdvance(QChar(c)));
    return advance;
}

qreal WrappedTextView::XAt(int line, qsizetype position) const {
    qreal x = 0;
    // Adds up from the line's start, so the cost grows with the line. A position past the line's
    // end gives the end. Tabs are measured before the margin is added, as in Rewrap().
    for (qsizetype at = LineStart(line); at < position && at < LineEnd(line); ++at)
        x = text_[at] == u'\t' ? NextTabStop(x) : x + Advance(at);
    return kMargin + x;
}

// One greedy pass: a line takes characters until the next one would run past
// the width, then breaks at the last place a line may begin, or, in a word
// longer than the line, before that character. Spaces never wrap: they hang
// past the edge and the next line begins after them.
void WrappedTextView::Rewrap() const {
    const qreal width = WrapWidth();
    wrappedAt_ = width;
    lineStarts_.clear();
    lineStarts_.push_back(0);
    const auto& kinds = Kinds();
    // Called for its side effect of sizing advances_. Later calls only fill entries in and never
    // reallocate, so the raw pointer taken next stays valid through the loop.
    CachedAdvance(u' ');  // the cache exists from here on
    const float* advances = advances_.data();
    const char16_t* text = reinterpret_cast<const char16_t*>(text_.utf16());
    const qsizetype size = text_.size();
    qsizetype lineStart = 0;
    qsizetype lastBreak = -1;  // where the line may break last, after lineStart
    qreal x = 0;               // the width of the line so far
    qreal xAtBreak = 0;        // the width before lastBreak
    // Leaves x to the caller: it is 0 after a line break, but keeps the width of the carried word
    // after a wrap.
    const auto startLine = [&](qsizetype at) {
        lineStarts_.push_back(static_cast<std::int32_t>(at));
        lineStart = at;
        lastBreak = -1;
    };
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t c = text[at];
        if (c == u'\n') {
            // The break belongs to the line it ends, so a text ending in one gets an empty last
            // line.
            startLine(at + 1);
            x = 0;
            continue;
        }
        // The first character of a line is no break place, as breaking there would leave an empty
        // line.
        if (at > lineStart && MayBreakBefore(kinds, text[at - 1], c)) {
            lastBreak = at;
            xAtBreak = x;
        }
        if (c == u'\t') {
            x = NextTabStop(x);
            continue;
        }
        const float cached = advances[c];
        const qreal advance = QChar::isSurrogate(c) ? Advance(at) : cached >= 0 ? cached : CachedAdvance(c);
        // With a width of 50 and 10 for each character, "abc defg" overflows at the e: the last
        // break is before the d, where x was 40, so the new line starts at the d with x = 10 and
        // the e makes it 20. Reaching the width exactly still fits.
        if (!(kinds[c] & kSpace) && x + advance > width && at > lineStart) {
            if (lastBreak > lineStart) {
                x -= xAtBreak;
                startLine(lastBreak);
            }
            // Tested again, for a word without a break place or a carried part that still leaves
            // no room: at the same widths "abcdefg" splits before the f. A character alone on its
            // line stays there even when it is too wide, so the pass moves on.
            if (x + advance > width && at > lineStart) {
                x = 0;
                startLine(at);
            }
        }
        x += advance;
    }
}

void WrappedTextView::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int inView = LinesInView();
    bar->setPageStep(inView);
    // The largest value is the top line that leaves the last one at the bottom: 100 lines with 20
    // in view give 0 to 80. LineCount() wraps the text here if need be.
    bar->setRange(0, std::max(0, LineCount() - inView));
}

void WrappedTextView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBar();
}

void WrappedTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Before the first showing the text is wrapped once, when it shows.
    if (!isVisible()) return;
    // The line at the top stays at the top.
    const int shownTop = std::min(verticalScrollBar()->value(), static_cast<int>(lineStarts_.size()) - 1);
    // Reads the table directly, while it still matches the old width; LineCount() would rewrap
    // first, and the bar's value would then name a different piece of text.
    const qsizetype top = wrappedAt_ < 0 || shownTop < 0 ? 0 : lineStarts_[static_cast<std::size_t>(shownTop)];
    UpdateScrollBar();
    verticalScrollBar()->setValue(LineAt(top));
}

void WrappedTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        advances_.clear();
        // The width has not changed, so without this mark EnsureWrapped() would keep lines
        // measured in the old font.
        wrappedAt_ = -1;
        if (isVisible()) UpdateScrollBar();
        viewport()->update();
    }
}

// The distances are in lines, so no pixels are shifted; paintEvent() reads the bar's value afresh.
void WrappedTextView::scrollContentsBy(int, int) { viewport()->update(); }

void WrappedTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    const int height = LineHeight();
    int top = kMargin;
    // Lines above the area to repaint only add their height, and the loop ends below it, so the
    // cost follows the view and not the length of the text.
    for (int line = verticalScrollBar()->value(); line < LineCount() && top <= area.bottom(); ++line, top += height)
        if (top + height > area.top()) DrawLine(painter, line, top);
}

void WrappedTextView::DrawLine(QPainter& painter, int line, int top) const {
    const qsizetype start = LineStart(line);
    const qsizetype end = LineEnd(line);
    const qreal baseline = top + QFontMetricsF(font()).ascent();
    const QPalette& colours = palette();

    const qsizetype from = std::min(anchor_, cursor_);
    const qsizetype to = std::max(anchor_, cursor_);
    // The selection cut down to this line; a line outside it gets two equal ends and so no
    // highlight.
    const qsizetype selectedFrom = std::clamp(from, start, end);
    const qsizetype selectedTo = std::clamp(to, start, end);
    // A selected line break shows as a little space at the line's end.
    const bool breakSelected = end < text_.size() && text_[end] == u'\n' && from <= end && to > end;
    QRectF selected;
    if (selectedFrom < selectedTo || breakSelected) {
        const qreal left = XAt(line, selectedFrom);
        const qreal right = XAt(line, selectedTo) + (breakSelected ? 4 : 0);
        selected = QRectF(left, top, right - left, LineHeight());
        painter.fillRect(selected, colours.brush(QPalette::Highlight));
    }

    // Runs between tabs, each at the place the wrapping measured for it; the
    // spaces that hang past the edge are left out.
    const qreal right = viewport()->width();
    // Runs twice for a selected line: first in the normal colour, then clipped to the highlight in
    // the selection's colour. Both passes draw the same runs at the same places, so the glyphs
    // coincide.
    const auto drawRuns = [&] {
        qreal runX = kMargin;
        qreal x = kMargin;
        qsizetype runStart = start;
        qsizetype at = start;
        for (; at < end && x <= right; ++at) {
            if (text_[at] != u'\t') {
                x += Advance(at);
                continue;
            }
            if (at > runStart) painter.drawText(QPointF(runX, baseline), text_.mid(runStart, at - runStart));
            // With 10 for each character, "ab" is drawn at 4, the tab moves on from 24 to 84, and
            // the next run starts there.
            x = runX = kMargin + NextTabStop(x - kMargin);
            runStart = at + 1;
        }
        // The run after the last tab, or as much of it as was measured before the right edge.
        if (at > runStart) painter.drawText(QPointF(runX, baseline), text_.mid(runStart, at - runStart));
    };
    painter.setPen(colours.color(QPalette::Text));
    drawRuns();
    if (!selected.isEmpty()) {
        painter.save();
        painter.setClipRect(selected);
        painter.setPen(colours.color(QPalette::HighlightedText));
        drawRuns();
        painter.restore();
    }
}

qsizetype WrappedTextView::PositionAt(QPoint point) const {
    const int line =
        std::clamp(verticalScrollBar()->value() + (point.y() - kMargin) / LineHeight(), 0, LineCount() - 1);
    // A point above the view while the first line is at the top means the start of the text, so
    // dragging upwards selects all the way to it.
    if (point.y() < 0 && line == 0) return 0;
    qreal x = kMargin;
    for (qsizetype at = LineStart(line); at < LineEnd(line); ++at) {
        const qreal next = text_[at] == u'\t' ? kMargin + NextTabStop(x - kMargin) : x + Advance(at);
        // The middle of a character divides before from after: for one from 4 to 14, a point at 8
        // gives the place before it and one at 9 the place after. A low surrogate is passed over,
        // so that the result does not fall inside a pair.
        if (point.x() < (x + next) / 2 && !text_[at].isLowSurrogate()) return at;
        x = next;
    }
    return LineEnd(line);
}

QRect WrappedTextView::CharacterRect(qsizetype position) const {
    const int line = LineAt(position);
    const int top = kMargin + (line - verticalScrollBar()->value()) * LineHeight();
    const qreal left = XAt(line, position);
    // At the line's end, its line break included, left and right coincide, which marks a place
    // rather than a character.
    const qreal right = position < LineEnd(line) ? XAt(line, position + 1) : left;
    return QRectF(left, top, right - left, LineHeight()).toAlignedRect().translated(viewport()->pos());
}

void WrappedTextView::Select(qsizetype from, qsizetype to) {
    // Both ends are clamped, as screen readers supply them. They may come in reverse order; the
    // readers of the selection sort them.
    anchor_ = std::clamp<qsizetype>(from, 0, text_.size());
    cursor_ = std::clamp<qsizetype>(to, 0, text_.size());
    viewport()->update();
}

void WrappedTextView::ScrollTo(qsizetype position) {
    const int line = LineAt(position);
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + LinesInView())
        bar->setValue(line - LinesInView() + 1);
}

QString WrappedTextView::SelectedText() const {
    const qsizetype from = std::min(anchor_, cursor_);
    // Taken from the text itself, so its own line breaks are included and those made by wrapping
    // are not.
    return text_.mid(from, std::max(anchor_, cursor_) - from);
}

void WrappedTextView::SelectAll() {
    anchor_ = 0;
    cursor_ = text_.size();
    viewport()->update();
}

void WrappedTextView::Copy() const {
    // With nothing selected the clipboard keeps what it holds.
    if (anchor_ != cursor_) QApplication::clipboard()->setText(SelectedText());
}

void WrappedTextView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
    } else if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        // The arrow and page keys scroll.
        QAbstractScrollArea::keyPressEvent(event);
        // Leaves before accept(), so that a key the base class ignores can still reach the parent.
        return;
    }
    event->accept();
}

void WrappedTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    cursor_ = PositionAt(event->position().toPoint());
    // With Shift the old anchor stays, so the click extends the selection; otherwise both ends
    // meet at the click.
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
    selecting_ = true;
    viewport()->update();
}

void WrappedTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const QPoint at = event->position().toPoint();
    // Dragging past an edge scrolls on.
    if (at.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Found after the scrolling, so that the selection reaches the line now under the mouse.
    cursor_ = PositionAt(at);
    viewport()->update();
}

void WrappedTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) return;
    selecting_ = false;
    QClipboard* clipboard = QApplication::clipboard();
    // Where the platform has a separate selection clipboard, as X11 does, finishing a drag fills
    // it, and the ordinary clipboard is left alone.
    if (anchor_ != cursor_ && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void WrappedTextView::contextMenuEvent(QContextMenuEvent* event) {
    // The captions and keys of a text area's own menu, in the user's language.
    QMenu menu(this);
    // Context and caption together are the key into Qt's own translations; changing either would
    // leave the caption untranslated.
    QAction* copy =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, [this] { Copy(); });
    // Shows the key in the menu; while the menu is closed, keyPressEvent() handles it.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(anchor_ != cursor_);
    menu.addSeparator();
    QAction* all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!text_.isEmpty());
    menu.exec(event->globalPos());
}

}  // namespace zv
