// Every window read under a dark desktop theme (Fusion with a dark palette):
// each text a window shows stands out from what lies under it, as drawn.
#include "tests/gui/MainWindowSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTabWidget>

#include <cmath>
#include <map>

#include "forms/SettingsDialogFontChooser.h"
#include "forms/WrappedTextView.h"

namespace zv::test {
namespace {

// The colours of a dark desktop theme.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x20, 0x20, 0x20), text(0xE6, 0xE6, 0xE6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x90));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
    return dark;
}

double Luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between the commonest colour of area (what the
// text lies on) and any other pixel in it (the text).
double TextContrast(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            ground = colour;
        }
    }
    double best = 1;
    for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, ground));
    return best;
}

QString ShownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->currentText();
    if (auto* view = dynamic_cast<WrappedTextView*>(widget)) return view->toPlainText();
    return {};
}

// The user's own colours, shown as the user chose them.
bool UsersColours(const QWidget* widget) {
    static const QStringList names{QStringLiteral("LabelY1"), QStringLiteral("LabelY2"),
                                   QStringLiteral("SampleBackdrop"), QStringLiteral("SampleText")};
    return names.contains(widget->objectName());
}

// Every visible text of window, as drawn, each tab page in turn.
void ExpectReadable(QWidget& window, const char* what) {
    std::vector<QTabWidget*> tabs = {nullptr};
    for (QTabWidget* tab : window.findChildren<QTabWidget*>()) tabs.push_back(tab);
    int checked = 0;
    for (QTabWidget* tab : tabs) {
        for (int page = 0; page < (tab ? tab->count() : 1); ++page) {
            if (tab) tab->setCurrentIndex(page);
            const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (QWidget* widget : window.findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(&window) || UsersColours(widget) || ShownText(widget).trimmed().isEmpty())
                    continue;
                // Inside the frames Fusion draws around edits and buttons.
                QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
                area = area.adjusted(3, 3, -3, -3) & drawn.rect();
                if (area.width() < 4 || area.height() < 4) continue;
                ++checked;
                // Greyed-out texts are meant to recede, yet stay legible.
                EXPECT_GE(TextContrast(drawn, area), widget->isEnabled() ? 4.5 : 2.0)
                    << what << ": " << widget->objectName().toStdString() << " (" << widget->metaObject()->className()
                    << ") \"" << ShownText(widget).left(20).toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(checked, 0) << what;
}

class DarkPaletteTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        TestApplication();
        oldPalette_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        QApplication::setPalette(oldPalette_);
    }
    QPalette oldPalette_;
};

TEST_F(DarkPaletteTest, EveryDialogStaysReadable) {
    // The offscreen platform's style is Fusion, under the programs' own.
    TFormMain& main = Open();

    TFormInput entry(main.State(), &main);
    entry.show();
    entry.Timer1Timer();
    ExpectReadable(entry, "entry dialog");

    TFormOption option(main.State(), main.ImageFront->size(), &main);
    option.show();
    ExpectReadable(option, "settings dialog");

    TSlotFontDialog font(main.State().Label1State.Font(), &main);
    font.show();
    ExpectReadable(font, "font chooser");

    main.About1->trigger();
    ASSERT_NE(main.AboutWindow(), nullptr);
    ExpectReadable(*main.AboutWindow(), "About window");

    std::unique_ptr<QMessageBox> box = MakeMessageBox("設定を保存できませんでした。", "終了", true, &main);
    box->show();
    ExpectReadable(*box, "message box");
}

}  // namespace
}  // namespace zv::test
