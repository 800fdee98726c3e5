// Reads a PNG file (a frame the host wrote) as 8-bit RGB rows, top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

bool readPng(const std::string& path, Picture& picture);

// A headless run's frame: frame_0000.png onwards in its output folder.
std::string framePath(const std::string& folder, int frame);
