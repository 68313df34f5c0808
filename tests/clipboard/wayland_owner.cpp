// Owns the Wayland clipboard through data-control, as a password manager or a plain program
// would: offers text (and, with --secret, the password mark), prints "owned" once the
// compositor has its offer, then "sent <type>" for every type a reader asks for. Ends when
// another copy replaces it.
//
// Usage: zazirev_wayland_owner <text> [--secret]
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "wlr-data-control-unstable-v1-client.h"

namespace {

std::string text;
bool secret = false;
bool cancelled = false;
wl_seat* seat = nullptr;
zwlr_data_control_manager_v1* manager = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void globalRemove(void*, wl_registry*, uint32_t) {}

void writeAll(int fd, const std::string& data) {
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

void send(void*, zwlr_data_control_source_v1*, const char* mime, int32_t fd) {
    std::printf("sent %s\n", mime);
    std::fflush(stdout);
    writeAll(fd, std::strcmp(mime, "x-kde-passwordManagerHint") == 0 ? "secret" : text);
    ::close(fd);
}
void cancel(void*, zwlr_data_control_source_v1*) {
    cancelled = true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    text = argv[1];
    secret = argc > 2 && std::strcmp(argv[2], "--secret") == 0;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 1;
    static const wl_registry_listener registryListener{global, globalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat) return 1;

    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager);
    static const zwlr_data_control_source_v1_listener sourceListener{send, cancel};
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, nullptr);
    for (const char* mime : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"})
        zwlr_data_control_source_v1_offer(source, mime);
    if (secret) zwlr_data_control_source_v1_offer(source, "x-kde-passwordManagerHint");
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(manager, seat);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::printf("owned\n");
    std::fflush(stdout);
    while (!cancelled && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
