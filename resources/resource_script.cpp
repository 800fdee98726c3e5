#include "resources/resource_script.h"

#include <cstdio>

#include "resources/resource_ids.h"

std::string resourceScript() {
    std::string script;
    for (const BitmapResource& bitmap : bitmapResources) {
        script += std::to_string(bitmap.id) + " BITMAP \"" + bitmap.file + "\"\n";
    }
    return script;
}

bool writeResourceScript(const std::string& path) {
    const std::string text = resourceScript();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
