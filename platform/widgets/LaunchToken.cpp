#include "platform/widgets/LaunchToken.h"

#include <poll.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <chrono>
#include <cstring>

namespace zv {
namespace {

constexpr int kAnswerWaitMs = 1000;

struct Session {
    xdg_activation_v1* activation = nullptr;
    QByteArray token;
    bool done = false;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* session = static_cast<Session*>(data);
    if (session->activation == nullptr && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        session->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

void Done(void* data, xdg_activation_token_v1*, const char* token) {
    auto* session = static_cast<Session*>(data);
    session->token = token;
    session->done = true;
}
const xdg_activation_token_v1_listener kTokenListener = {Done};

// Dispatches until the token came or the compositor kept silent too long;
// a compositor that hangs must not keep the later start from ending.
void AwaitToken(wl_display* display, Session& session) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    while (!session.done) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return;
        if (session.done) {
            wl_display_cancel_read(display);
            return;
        }
        wl_display_flush(display);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
            wl_display_cancel_read(display);
            return;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) return;
    }
}

}  // namespace

QByteArray NewLaunchToken(const char* appId) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return {};
    Session session;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &session);
    wl_display_roundtrip(display);
    if (session.activation != nullptr) {
        // No seat, serial or surface: the token stands for this start itself.
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(session.activation);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, &session);
        xdg_activation_token_v1_set_app_id(token, appId);
        xdg_activation_token_v1_commit(token);
        AwaitToken(display, session);
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(session.activation);
        wl_display_flush(display);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return session.token;
}

}  // namespace zv
