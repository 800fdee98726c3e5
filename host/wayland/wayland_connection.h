// The host's one connection to the Wayland compositor and the globals it
// offers: the outputs with their names, scales and transforms, and the
// protocols a saver needs (layer-shell to cover an output, screencopy to
// take its picture, a seat for the input that ends the run). Every file of
// the Wayland room shares it; a process has one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;

struct WaylandOutput {
    wl_output* output = nullptr;
    uint32_t global = 0;  // its name in the registry, which global_remove names
    std::string name;     // "HEADLESS-1", "DP-2": the compositor's name for it
    int32_t x = 0;        // where the compositor lays it out (logical)
    int32_t y = 0;
    int32_t modeWidth = 0;  // its current mode, in physical pixels
    int32_t modeHeight = 0;
    int32_t scale = 1;
    int32_t transform = 0;  // wl_output_transform
    bool removed = false;
};

struct WaylandConnection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    uint32_t seatGlobal = 0;  // the first seat, bound by whoever listens to it
    uint32_t seatVersion = 0;
    zwlr_layer_shell_v1* layerShell = nullptr;
    uint32_t layerShellVersion = 0;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::vector<WaylandOutput> outputs;  // in the order the compositor announced them
    std::string runOutput;               // the output this process covers
};

// Connects (WAYLAND_DISPLAY, else wayland-0) and learns every global and
// every output's description; null when no compositor answers. Once a
// process: later calls return the same connection.
WaylandConnection* waylandConnection();
void closeWaylandConnection();

// The output of that name, or null.
WaylandOutput* findOutput(WaylandConnection& connection, const std::string& name);

// Handles what the compositor has sent without waiting for more; false once
// the connection is broken.
bool dispatchWaylandEvents(WaylandConnection& connection);
// Waits for the compositor's events and handles them, up to the seconds
// given; false once the connection is broken.
bool waitForWaylandEvents(WaylandConnection& connection, double seconds);
