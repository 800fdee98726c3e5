// A daemon that stops its saver as it starts it takes its window away, and
// the stop may reach us a moment after we find the window gone.
#pragma once

// Whether a stop signal has come, or comes within a second.
bool stopFollows();
