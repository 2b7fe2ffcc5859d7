#include "forms/SlotLabel.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "forms/ExactPointer.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

QFont FontFromSlotFont(const SlotFont& font) {
    QFont face(FontFamilyFromStored(font.FontName));
    if (font.FontSize > 0) {
        face.setPointSize(font.FontSize);
    } else if (font.FontSize < 0) {
        const double pixels = std::min(-static_cast<double>(font.FontSize) * 96.0 / 72.0, 10000.0);
        face.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    }
    face.setBold(font.Bold);
    face.setItalic(font.Italic);
    face.setUnderline(font.Underline);
    face.setStrikeOut(font.StrikeOut);
    return face;
}

TSlotLabel::TSlotLabel(QWidget* parent) : QLabel(parent), pointer_(new TExactPointer(*this)) {
    setTextFormat(Qt::PlainText);  // plan texts are shown as typed, never as markup
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContextMenuPolicy(Qt::PreventContextMenu);  // only the picture has a pop-up menu
    setMouseTracking(true);
}

void TSlotLabel::ApplyLook(const SlotLabelState& look) {
    setGeometry(look.Left, look.Top, std::max(0, look.Width), std::max(0, look.Height));

    QFont face = FontFromSlotFont(look.Font());
    if (facesDrawn_) face.setFamily(DrawnFamily(face.family()));
    setFont(face);

    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ColorFromStored(look.FontColor));
    colours.setColor(QPalette::Window, ColorFromStored(look.Color));
    setPalette(colours);
    setAutoFillBackground(!look.Transparent);

    setToolTip(TextFromCp932(look.Hint));
    setText(TextFromCp932(look.Caption));
    NameForScreenReaders();
}

void TSlotLabel::ShowText(const std::string& cp932Caption, bool bold) {
    QFont face = font();
    face.setBold(bold);
    setFont(face);
    setText(TextFromCp932(cp932Caption));
    NameForScreenReaders();
}

void TSlotLabel::PrepareFont() {
    // From now on the label is drawn in the installed family its stored
    // face stands for (the same face Qt's substitution would give, without
    // its search). Not before: that asks for the font database, which loads
    // beside the window's start.
    facesDrawn_ = true;
    QFont face = font();
    const QString drawn = DrawnFamily(face.family());
    if (drawn != face.family()) {
        face.setFamily(drawn);
        setFont(face);
    }
    // Laying the text out opens its faces (the fallbacks for characters
    // the first face lacks too): what the paint would otherwise do first.
    if (!text().isEmpty()) (void)QFontMetrics(font()).boundingRect(text());
}

void TSlotLabel::NameForScreenReaders() {
    // The hint says which day the slot is for ("今日の予定"), the text what is
    // planned; a screen reader gets both, as a sighted user sees the text and
    // the tooltip.
    const QString hint = toolTip();
    const QString shown = text();
    setAccessibleName(hint.isEmpty() ? shown : shown.isEmpty() ? hint : hint + QLatin1Char(' ') + shown);
}

void TSlotLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void TSlotLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    // A press dragged off the label and released elsewhere is no click.
    if (rect().contains(pointer_->PixelOf(*event))) emit Clicked();
}

void TSlotLabel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TSlotLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no click of its own: a double
    // click shows the next text once, like a single click.
    event->accept();
}

}  // namespace zv
