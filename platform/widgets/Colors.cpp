#include "platform/widgets/Colors.h"

#include <QGuiApplication>

namespace zv {
namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour indices (COLOR_SCROLLBAR = 0 ...) and the palette
// roles Qt itself fills from them on Windows; the caption and border colours,
// which have no role, take the nearest one.
std::optional<SystemRole> RoleOf(int index) {
    constexpr auto A = QPalette::Active;
    switch (index) {
        case 0: return SystemRole{A, QPalette::Midlight};                      // scroll bar
        case 1: return SystemRole{A, QPalette::Dark};                          // desktop background
        case 2: return SystemRole{A, QPalette::Highlight};                     // active caption
        case 3: return SystemRole{A, QPalette::Mid};                           // inactive caption
        case 4: return SystemRole{A, QPalette::Window};                        // menu
        case 5: return SystemRole{A, QPalette::Base};                          // window
        case 6: return SystemRole{A, QPalette::Shadow};                        // window frame
        case 7: return SystemRole{A, QPalette::WindowText};                    // menu text
        case 8: return SystemRole{A, QPalette::WindowText};                    // window text
        case 9: return SystemRole{A, QPalette::HighlightedText};               // caption text
        case 10: return SystemRole{A, QPalette::Button};                       // active border
        case 11: return SystemRole{A, QPalette::Button};                       // inactive border
        case 12: return SystemRole{A, QPalette::Mid};                          // application workspace
        case 13: return SystemRole{A, QPalette::Highlight};                    // highlight
        case 14: return SystemRole{A, QPalette::HighlightedText};              // highlight text
        case 15: return SystemRole{A, QPalette::Button};                       // button face
        case 16: return SystemRole{A, QPalette::Dark};                         // button shadow
        case 17: return SystemRole{QPalette::Disabled, QPalette::WindowText};  // grey text
        case 18: return SystemRole{A, QPalette::ButtonText};                   // button text
        case 19: return SystemRole{QPalette::Inactive, QPalette::WindowText};  // inactive caption text
        case 20: return SystemRole{A, QPalette::Light};                        // button highlight
        case 21: return SystemRole{A, QPalette::Shadow};                       // 3D dark shadow
        case 22: return SystemRole{A, QPalette::Midlight};                     // 3D light
        case 23: return SystemRole{A, QPalette::ToolTipText};                  // info text
        case 24: return SystemRole{A, QPalette::ToolTipBase};                  // info background
        case 26: return SystemRole{A, QPalette::Link};                         // hot-tracked item
        case 27: return SystemRole{A, QPalette::Highlight};                    // active caption gradient
        case 28: return SystemRole{A, QPalette::Mid};                          // inactive caption gradient
        case 29: return SystemRole{A, QPalette::Highlight};                    // menu highlight
        case 30: return SystemRole{A, QPalette::Window};                       // menu bar
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<QColor> SystemColor(int index, const QPalette& palette) {
    auto role = RoleOf(index);
    if (!role) return std::nullopt;
    return palette.color(role->group, role->role);
}

QColor ColorFromStored(std::int32_t value, const QPalette& palette) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits & 0x80000000u) return SystemColor(static_cast<int>(bits & 0xFFu), palette).value_or(QColor(Qt::black));
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

QColor ColorFromStored(std::int32_t value) { return ColorFromStored(value, QGuiApplication::palette()); }

std::int32_t StoredFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace zv
