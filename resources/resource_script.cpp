#include "resources/resource_script.h"

#include <cstdio>

#include "resources/resource_ids.h"
#include "settings/dialog_template.h"

namespace {

// A quoted string as the resource compiler reads it.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* at = text; *at; ++at) {
        if (*at == '"') {
            out += "\"\"";
        } else if (*at == '\\') {
            out += "\\\\";
        } else {
            out += *at;
        }
    }
    return out + "\"";
}

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

std::string numbers(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out += ", " + std::to_string(value);
    return out;
}

// Styles go in as numbers, so the script needs no header; a control's text
// is its caption or, for a picture, the bitmap's number.
std::string dialogScript(const DialogTemplate& dialog) {
    std::string script = std::to_string(dialog.id) + " DIALOG" +
                         numbers({dialog.x, dialog.y, dialog.width, dialog.height}).substr(1) +
                         "\n";
    script += "STYLE " + hex(dialog.style) + "\n";
    script += "CAPTION " + quoted(dialog.caption) + "\n";
    script += "FONT " + std::to_string(dialog.fontPoints) + ", " + quoted(dialog.fontFace) + "\n";
    script += "BEGIN\n";
    for (int index = 0; index < dialog.controlCount; ++index) {
        const DialogControl& control = dialog.controls[index];
        const std::string text = control.bitmapId != 0
                                     ? std::to_string(control.bitmapId)
                                     : quoted(control.caption ? control.caption : "");
        script += "    CONTROL " + text + numbers({control.id}) + ", " + quoted(control.className) +
                  ", " + hex(control.style) +
                  numbers({control.x, control.y, control.width, control.height}) + "\n";
    }
    return script + "END\n";
}

}  // namespace

std::string resourceScript() {
    std::string script;
    for (const BitmapResource& bitmap : bitmapResources) {
        script += std::to_string(bitmap.id) + " BITMAP " + quoted(bitmap.file) + "\n";
    }
    return script + "\n" + dialogScript(settingsDialogTemplate);
}

bool writeResourceScript(const std::string& path) {
    const std::string text = resourceScript();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
