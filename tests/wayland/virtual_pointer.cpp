// The tests' mouse, through the compositor's virtual pointer: moves the
// seat's pointer by a distance, as a real mouse would, and returns once the
// compositor has it; or, with no distance, holds a pointer on the seat until
// ended, as a plugged-in mouse is there before a client starts.
//   virtual_pointer [DX DY]
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void addGlobal(void*, wl_registry* registry, uint32_t global, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, global, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, global, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void removeGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {addGlobal, removeGlobal};

uint32_t nowMilliseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: virtual_pointer [DX DY]\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 1;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor has no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    if (argc == 1) {
        while (wl_display_dispatch(display) >= 0) {
        }
        return 0;
    }
    zwlr_virtual_pointer_v1_motion(pointer, nowMilliseconds(), wl_fixed_from_int(std::atoi(argv[1])),
                                   wl_fixed_from_int(std::atoi(argv[2])));
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
