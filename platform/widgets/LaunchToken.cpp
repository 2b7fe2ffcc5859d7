#include "platform/widgets/LaunchToken.h"

#include <poll.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>

namespace zv {
namespace {

// The two interfaces of the xdg-activation protocol (version 1) this needs,
// described as its generated code would: requests and events in protocol
// order, so the opcodes below are their indexes.
const wl_interface* kNoTypes[] = {nullptr, nullptr};
extern const wl_interface kTokenInterface;
const wl_interface* kNewTokenTypes[] = {&kTokenInterface};
const wl_interface* kActivateTypes[] = {nullptr, &wl_surface_interface};
const wl_interface* kSerialTypes[] = {nullptr, &wl_seat_interface};
const wl_interface* kSurfaceTypes[] = {&wl_surface_interface};

const wl_message kActivationRequests[] = {
    {"destroy", "", kNoTypes},
    {"get_activation_token", "n", kNewTokenTypes},
    {"activate", "so", kActivateTypes},
};
const wl_interface kActivationInterface = {"xdg_activation_v1", 1, 3, kActivationRequests, 0, nullptr};

const wl_message kTokenRequests[] = {
    {"set_serial", "uo", kSerialTypes}, {"set_app_id", "s", kNoTypes}, {"set_surface", "o", kSurfaceTypes},
    {"commit", "", kNoTypes},           {"destroy", "", kNoTypes},
};
const wl_message kTokenEvents[] = {{"done", "s", kNoTypes}};
const wl_interface kTokenInterface = {"xdg_activation_token_v1", 1, 5, kTokenRequests, 1, kTokenEvents};

constexpr std::uint32_t kDestroyActivation = 0, kGetToken = 1;
constexpr std::uint32_t kSetAppId = 1, kCommit = 3, kDestroyToken = 4;
constexpr int kAnswerWaitMs = 1000;

struct Session {
    wl_proxy* activation = nullptr;
    QByteArray token;
    bool done = false;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* session = static_cast<Session*>(data);
    if (session->activation == nullptr && std::strcmp(interface, kActivationInterface.name) == 0)
        session->activation = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kActivationInterface, 1));
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

void Done(void* data, wl_proxy*, const char* token) {
    auto* session = static_cast<Session*>(data);
    session->token = token;
    session->done = true;
}
using DoneHandler = void (*)(void*, wl_proxy*, const char*);
const DoneHandler kTokenListener[] = {Done};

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
        auto* token = wl_proxy_marshal_constructor(session.activation, kGetToken, &kTokenInterface, nullptr);
        wl_proxy_add_listener(token, reinterpret_cast<void (**)()>(const_cast<DoneHandler*>(kTokenListener)), &session);
        wl_proxy_marshal(token, kSetAppId, appId);
        wl_proxy_marshal(token, kCommit);
        AwaitToken(display, session);
        wl_proxy_marshal(token, kDestroyToken);
        wl_proxy_destroy(token);
        wl_proxy_marshal(session.activation, kDestroyActivation);
        wl_proxy_destroy(session.activation);
        wl_display_flush(display);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return session.token;
}

}  // namespace zv
