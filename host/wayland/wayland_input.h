// The seat's input over the saver's surface, which ends the run as on any
// full-screen saver: a key, a button, or the pointer moved past the slack
// from where it entered the surface. The pointer is hidden over it.
#pragma once
#include "host/wayland/wayland_connection.h"

// Listens to the seat's pointer and keyboard, as the seat has them.
void watchSeatInput(WaylandConnection& connection);
// Whether input has ended the run.
bool inputEndedRun();
