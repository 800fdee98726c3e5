// What input ends a full-screen saver, as every host's saver window sees it.
#pragma once

// How far, in pixels along either axis, the pointer may wander from where
// it was when the full-screen saver showed before the saver ends.
constexpr int saverPointerSlack = 4;
