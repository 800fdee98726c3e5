// The connection and its globals. Outputs are bound at version 4 where the
// compositor has it, for their names; before that an output is known by
// its place in the announcements ("output-1" onwards).
#include "host/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace {

// The registry and output listeners hold pointers into this object, so it must stay where it is
// for as long as events are dispatched.
WaylandConnection* connection = nullptr;
// Stays set after a failed connect, so later calls return null without trying again.
bool failedToConnect = false;

void outputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t transform) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->x = x;
    output->y = y;
    output->transform = transform;
}

// An output may announce several modes; only the one flagged current is kept.
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* output = static_cast<WaylandOutput*>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    output->modeWidth = width;
    output->modeHeight = height;
}

void outputDone(void*, wl_output*) {}

void outputScale(void* data, wl_output*, int32_t factor) {
    // A factor of 0 or less is stored as 1.
    static_cast<WaylandOutput*>(data)->scale = std::max(1, factor);
}

// Arrives only from version 4 on, and replaces the numbered name addGlobal gave.
void outputName(void* data, wl_output*, const char* name) { static_cast<WaylandOutput*>(data)->name = name; }

void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone, outputScale, outputName,
                                           outputDescription};

// Each bind takes the lower of the offered version and the highest one handled here, as asking for
// more than is offered is a protocol error: a wl_output offered at 3 is bound at 3 and sends no
// name.
void addGlobal(void* data, wl_registry* registry, uint32_t global, const char* interface, uint32_t version) {
    auto* c = static_cast<WaylandConnection*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        c->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, global, &wl_compositor_interface, std::min(version, 4u)));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, global, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c->seatGlobal) {
        // Only the first seat is noted, with 0 meaning none yet; watchSeatInput binds it.
        c->seatGlobal = global;
        c->seatVersion = version;
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        c->layerShellVersion = std::min(version, 4u);
        c->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, global, &zwlr_layer_shell_v1_interface, c->layerShellVersion));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        c->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, global, &zwlr_screencopy_manager_v1_interface, std::min(version, 3u)));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 &&
               c->outputs.size() < c->outputs.capacity()) {
        // The size check above keeps push_back within the reserved capacity, so the vector never
        // reallocates and the addresses given to earlier listeners stay good.
        WaylandOutput output;
        output.global = global;
        output.name = "output-" + std::to_string(c->outputs.size() + 1);
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, global, &wl_output_interface, std::min(version, 4u)));
        c->outputs.push_back(output);
        wl_output_add_listener(c->outputs.back().output, &outputListener, &c->outputs.back());
    }
}

void removeGlobal(void* data, wl_registry*, uint32_t global) {
    auto* c = static_cast<WaylandConnection*>(data);
    for (WaylandOutput& output : c->outputs) {
        // Marked, not erased: erasing would shift the later outputs away from the addresses their
        // listeners hold.
        if (output.global == global) output.removed = true;
    }
}

const wl_registry_listener registryListener = {addGlobal, removeGlobal};

}  // namespace

WaylandConnection* waylandConnection() {
    if (connection || failedToConnect) return connection;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        failedToConnect = true;
        return nullptr;
    }
    connection = new WaylandConnection;
    connection->display = display;
    // Outputs are reserved up front, as their listeners hold their
    // addresses: more than this many are not seen.
    connection->outputs.reserve(64);
    connection->registry = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry, &registryListener, connection);
    // The globals, then the outputs' descriptions.
    wl_display_roundtrip(display);
    // The outputs are bound while the first roundtrip is dispatched, so only a second one is sure
    // to bring their events.
    wl_display_roundtrip(display);
    return connection;
}

void closeWaylandConnection() {
    if (!connection) return;
    // Pointers from waylandConnection() and findOutput() are dead after this.
    wl_display_disconnect(connection->display);
    delete connection;
    connection = nullptr;
}

// The pointer stays good until the connection is closed. Removed outputs are skipped, so one that
// comes back under the same name is found by its new entry.
WaylandOutput* findOutput(WaylandConnection& c, const std::string& name) {
    for (WaylandOutput& output : c.outputs) {
        if (output.name == name && !output.removed) return &output;
    }
    return nullptr;
}

bool dispatchWaylandEvents(WaylandConnection& c) { return waitForWaylandEvents(c, 0.0); }

bool waitForWaylandEvents(WaylandConnection& c, double seconds) {
    wl_display* display = c.display;
    // prepare_read refuses while events are still queued, so they are handled first. Once it
    // succeeds, every path must read or cancel.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) return false;
    }
    // Requests must go out before the wait, or the compositor may have nothing to answer. EAGAIN
    // means a full socket; the rest stays buffered for a later flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd watched = {wl_display_get_fd(display), POLLIN, 0};
    // Whole milliseconds, cut off: 0.25 gives 250, and 0.0005 gives 0, which does not wait.
    const int ready = poll(&watched, 1, static_cast<int>(seconds * 1000.0));
    if (ready > 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; their handlers run here. An empty queue gives 0, which still
    // counts as connected.
    return wl_display_dispatch_pending(display) >= 0;
}
