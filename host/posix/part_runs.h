// One run of this program for each part of the screen: the machinery
// behind runOnEveryMonitor, which each room words in its own option.
#pragma once
#include <string>
#include <vector>

// Starts this program again once for each part, with the same arguments
// and `option part` after them, and waits for them all: a stop is passed on
// to every one, and one's end ends the others. exitSuccess when every one
// ended so.
int runOncePerPart(char** argv, const char* option, const std::vector<std::string>& parts);
