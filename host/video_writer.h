// Encodes numbered PNG frames into one video with ffmpeg, when installed.
#pragma once
#include <string>

// pattern: a printf-style frame path such as "out/frames/frame_%04d.png".
// False, with a message, when ffmpeg is missing or fails.
bool EncodeVideo(const std::string& pattern, double framesPerSecond, const std::string& videoPath,
                 std::string& message);
