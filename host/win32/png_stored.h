// Writes an 8-bit RGB picture as a PNG file.
#pragma once
#include <cstdint>
#include <string>

// rows: height rows of width * 3 bytes, the top row first.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rows);
