// A PNG writer with no library behind it, for the Windows host, where no
// libpng is at hand.
#pragma once
#include <cstdint>
#include <string>

// rows: height rows of width * 3 bytes, the top row first. False when the
// file cannot be written or the picture has no pixels.
bool writeStoredPng(const std::string& path, int width, int height, const uint8_t* rows);
