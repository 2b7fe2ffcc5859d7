#include "services/DesktopPin.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zv {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A request to the window manager about a mapped window (EWMH client message).
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                      std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

std::vector<xcb_atom_t> StateAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state) {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply == nullptr) return atoms;
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

std::uint32_t CurrentDesktop(xcb_connection_t* connection) {
    const xcb_atom_t current = Atom(connection, "_NET_CURRENT_DESKTOP");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, RootOf(connection), current, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::uint32_t desktop = 0;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return desktop;
}

}  // namespace

bool PinningPossible() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

Qt::WindowFlags PinnedFlags(Qt::WindowFlags flags, bool pinned) {
    flags.setFlag(Qt::WindowStaysOnTopHint, false);
    flags.setFlag(Qt::WindowStaysOnBottomHint, pinned);
    return flags;
}

void SetPinnedStates(QWindow* window, bool pinned) {
    if (window == nullptr || !PinningPossible()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    // Window managers that know no sticky state (openbox) put a window on
    // every workspace through its desktop number.
    const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFFu;
    const std::array<xcb_atom_t, 3> wanted{Atom(connection, "_NET_WM_STATE_STICKY"),
                                           Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};

    // What the window manager reads when it takes the window; Qt keeps
    // these when it adds its own states before mapping.
    std::vector<xcb_atom_t> atoms = StateAtoms(connection, id, state);
    for (const xcb_atom_t atom : wanted) {
        const auto at = std::find(atoms.begin(), atoms.end(), atom);
        if (pinned && at == atoms.end()) atoms.push_back(atom);
        if (!pinned && at != atoms.end()) atoms.erase(at);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    if (pinned)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);

    // A mapped window changes only when the window manager is asked.
    if (window->isVisible()) {
        constexpr std::uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
        AskWindowManager(connection, id, state, {pinned ? kAdd : kRemove, wanted[0], 0, kFromApplication, 0});
        AskWindowManager(connection, id, state, {pinned ? kAdd : kRemove, wanted[1], wanted[2], kFromApplication, 0});
        // Unpinned, the window goes back to the workspace in view.
        AskWindowManager(connection, id, desktop,
                         {pinned ? kAllDesktops : CurrentDesktop(connection), kFromApplication, 0, 0, 0});
    }
    xcb_flush(connection);
}

}  // namespace zv
