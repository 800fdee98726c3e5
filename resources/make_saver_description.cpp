// Writes the description that xscreensaver's settings panel reads for a
// hack (its XML format): every setting, labelled and ranged as the settings
// dialog shows it (the setting table's texts), each passed to the host as a
// setting for that run only.
//   make_saver_description OUT.xml
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/dialog_template.h"
#include "settings/setting_table.h"

namespace {

// The host's option for a setting that holds for one run.
constexpr char runOption[] = "--run-setting";

// A control's place in the dialog's tab order.
int indexOf(int controlId) {
    for (int i = 0; i < settingsDialogTemplate.controlCount; ++i) {
        if (settingsDialogTemplate.controls[i].id == controlId) return i;
    }
    return -1;
}

// The dialog's label without its colon: the panel writes its own between a
// list's label and each item.
std::string labelOf(const SettingEntry& setting) {
    std::string text = setting.label;
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '"') out += "&quot;";
        else if (ch == '\'') out += "&apos;";
        else out += ch;
    }
    return out;
}

// The panel's id for a setting: its stored name in small letters.
std::string panelId(const SettingEntry& setting) {
    std::string id = setting.name;
    for (char& ch : id) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return id;
}

// A list: one option per item; the default item passes nothing, so the
// setting the user stored holds.
void writeSelect(FILE* out, const SettingEntry& setting) {
    const std::string id = panelId(setting);
    const std::string label = labelOf(setting);
    std::fprintf(out, "  <select id=\"%s\">\n", id.c_str());
    for (int i = 0; i < setting.itemCount; ++i) {
        std::fprintf(out, "    <option id=\"%s%d\" _label=\"%s: %s\"", id.c_str(), i, escaped(label).c_str(),
                     escaped(setting.items[i]).c_str());
        if (i != setting.fallback) std::fprintf(out, " arg-set=\"%s %s=%d\"", runOption, setting.name, i);
        std::fprintf(out, "/>\n");
    }
    std::fprintf(out, "  </select>\n");
}

void writeSlider(FILE* out, const SettingEntry& setting) {
    std::fprintf(out,
                 "  <number id=\"%s\" type=\"slider\" arg=\"%s %s=%%\" _label=\"%s\"\n"
                 "          _low-label=\"%s\" _high-label=\"%s\" low=\"%d\" high=\"%d\" default=\"%d\"/>\n",
                 panelId(setting).c_str(), runOption, setting.name, escaped(labelOf(setting)).c_str(),
                 escaped(setting.lowLabel).c_str(), escaped(setting.highLabel).c_str(), setting.range.minimum,
                 setting.range.maximum, setting.fallback);
}

// Checked is the default; unchecked passes the other value.
void writeBoolean(FILE* out, const SettingEntry& setting) {
    std::fprintf(out, "  <boolean id=\"%s\" _label=\"%s\" arg-unset=\"%s %s=%d\"/>\n", panelId(setting).c_str(),
                 escaped(labelOf(setting)).c_str(), runOption, setting.name, setting.fallback ? 0 : 1);
}

// The settings edited by one kind of control, in the dialog's tab order.
std::vector<const SettingEntry*> editedBy(SettingControl control) {
    std::vector<const SettingEntry*> found;
    for (const SettingEntry& entry : settingTable) {
        if (entry.control == control) found.push_back(&entry);
    }
    std::stable_sort(found.begin(), found.end(), [](const SettingEntry* a, const SettingEntry* b) {
        return indexOf(a->controlId) < indexOf(b->controlId);
    });
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_saver_description OUT.xml\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n");
    std::fprintf(out, "<screensaver name=\"pyrelume\" _label=\"Pyrelume\">\n\n");
    // Daemons and lockers start every hack this way.
    std::fprintf(out, "  <command arg=\"--root\"/>\n\n");
    // The lists, then the bars, then the check box.
    for (const SettingEntry* setting : editedBy(SettingControl::list)) writeSelect(out, *setting);
    for (const SettingEntry* setting : editedBy(SettingControl::bar)) writeSlider(out, *setting);
    for (const SettingEntry* setting : editedBy(SettingControl::checkBox)) writeBoolean(out, *setting);
    std::fprintf(out, "\n");
    std::fprintf(out,
                 "  <_description>\n"
                 "Takes a picture of your desktop and lets fire burn across it.\n"
                 "\n"
                 "The desktop comes as your image settings allow: with \"Grab desktop images\"\n"
                 "off it shows what the image settings choose instead, never your desktop.\n"
                 "Settings chosen here hold for this saver's runs; those of\n"
                 "pyrelume-host --configure are used where these keep the default.\n"
                 "  </_description>\n"
                 "</screensaver>\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
