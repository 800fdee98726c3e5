// The seat's pointer and keyboard, which come and go with the seat's
// capabilities. Positions are in the surface's own (logical) pixels.
#include "host/wayland/wayland_input.h"

#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>

#include "host/saver_input.h"

namespace {

wl_pointer* pointer = nullptr;
wl_keyboard* keyboard = nullptr;
// Set by the handlers below and never cleared, so one qualifying event ends the run for good.
bool ended = false;
// Outlives the pointer object: a pointer removed and added again is still measured from the first
// entry.
bool entered = false;
wl_fixed_t enteredX = 0;
wl_fixed_t enteredY = 0;

// Measured from the first entry, not the last event, so slow drift adds up. Each axis is tested
// alone and the fraction is dropped: from 100.0 to 103.5 is 896 in 1/256 pixels, which counts as
// 3. The result must exceed the slack, not just reach it.
void pointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (!entered) return;
    if (std::abs(wl_fixed_to_int(x - enteredX)) > saverPointerSlack ||
        std::abs(wl_fixed_to_int(y - enteredY)) > saverPointerSlack) {
        ended = true;
    }
}

// The first entry is the pointer's place when the saver showed; a later one
// (the pointer came back, or a new pointer device appeared) is a move.
void pointerEnter(void*, wl_pointer* p, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    // A null surface hides the cursor. This is needed on every entry, with that entry's serial, as
    // the cursor image is not kept from one to the next.
    wl_pointer_set_cursor(p, serial, nullptr, 0, 0);
    if (entered) {
        pointerMotion(nullptr, p, 0, x, y);
        return;
    }
    entered = true;
    enteredX = x;
    enteredY = y;
}

// Releases are ignored, so letting go of a button pressed before the saver showed does not end the
// run.
void pointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) ended = true;
}

void pointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void pointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener pointerListener = {pointerEnter, pointerLeave, pointerMotion, pointerButton,
                                             pointerAxis, pointerFrame, pointerAxisSource, pointerAxisStop,
                                             pointerAxisDiscrete, pointerAxisValue120};

// The descriptor belongs to the receiver, so it is closed even though the keymap goes unread;
// otherwise each keymap event would leak one.
void keyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t file, uint32_t) { close(file); }
// Keys already held down are listed here, not sent as presses, so they do not end the run.
void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void keyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) ended = true;
}

void keyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void keyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboardListener = {keyboardKeymap, keyboardEnter,     keyboardLeave,
                                               keyboardKey,    keyboardModifiers, keyboardRepeat};

// Each event carries the full set of capabilities, so it is compared with the objects held: a
// device is fetched when its bit appears, dropped when it goes, and left alone when nothing
// changed.
void seatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasPointer && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &pointerListener, nullptr);
    } else if (!hasPointer && pointer) {
        wl_pointer_destroy(pointer);
        pointer = nullptr;
    }
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, nullptr);
    } else if (!hasKeyboard && keyboard) {
        wl_keyboard_destroy(keyboard);
        keyboard = nullptr;
    }
}

void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {seatCapabilities, seatName};

}  // namespace

// Bound here, with the listener in place: the seat tells its capabilities
// once, as it is bound.
void watchSeatInput(WaylandConnection& connection) {
    // Without a seat nothing is listened to, and inputEndedRun() stays false.
    if (!connection.seatGlobal) return;
    // Capped at 5, a version the pointer and keyboard inherit, so later events such as
    // axis_value120 are not sent.
    auto* seat = static_cast<wl_seat*>(wl_registry_bind(connection.registry, connection.seatGlobal, &wl_seat_interface,
                                                        std::min(connection.seatVersion, 5u)));
    wl_seat_add_listener(seat, &seatListener, nullptr);
}

// Changes only while events are dispatched, so a caller has to keep dispatching between checks.
bool inputEndedRun() { return ended; }
