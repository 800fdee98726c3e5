// Arguments or environment entries as the null-terminated pointer array that
// the spawn and exec calls take.
#pragma once
#include <string>
#include <vector>

// The pointers point into `strings`, which must outlive the array.
inline std::vector<char*> argumentVector(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) result.push_back(&text[0]);
    result.push_back(nullptr);
    return result;
}
