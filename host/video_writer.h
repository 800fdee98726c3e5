// Encodes the numbered PNG frames of one folder into a video with ffmpeg.
#pragma once
#include <string>

// folder holds frame_0000.png onwards, numbered with `digits` digits.
// False, with a message, when ffmpeg is missing or fails.
bool EncodeVideo(const std::string& folder, int digits, double framesPerSecond,
                 const std::string& videoPath, std::string& message);
