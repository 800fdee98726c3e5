// Writes the description that xscreensaver's settings panel reads for a
// hack (its XML format): the six settings, labelled and ranged as the
// settings dialog shows them, each passed to the host as a setting for that
// run only.
//   make_saver_description OUT.xml
#include <cstdio>
#include <string>

#include "settings/dialog_template.h"
#include "settings/setting_table.h"

namespace {

// The host's option for a setting that holds for one run.
constexpr char runOption[] = "--run-setting";

const DialogControl* controlAt(int index) {
    if (index < 0 || index >= settingsDialogTemplate.controlCount) return nullptr;
    return &settingsDialogTemplate.controls[index];
}

int indexOf(int controlId) {
    for (int i = 0; i < settingsDialogTemplate.controlCount; ++i) {
        if (settingsDialogTemplate.controls[i].id == controlId) return i;
    }
    return -1;
}

// The dialog puts each list's and each bar's label right after it.
std::string labelAfter(int controlId) {
    const DialogControl* label = controlAt(indexOf(controlId) + 1);
    std::string text = label && label->caption ? label->caption : "";
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
}

// A bar's two end labels follow its label; the left one is the low end.
void endLabels(int barId, std::string& low, std::string& high) {
    const DialogControl* first = controlAt(indexOf(barId) + 2);
    const DialogControl* second = controlAt(indexOf(barId) + 3);
    if (!first || !second) return;
    const bool firstLeft = first->x < second->x;
    low = (firstLeft ? first : second)->caption;
    high = (firstLeft ? second : first)->caption;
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
void writeSelect(FILE* out, const SettingEntry& setting, const DialogList& list) {
    const std::string id = panelId(setting);
    const std::string label = labelAfter(list.controlId);
    std::fprintf(out, "  <select id=\"%s\">\n", id.c_str());
    for (int i = 0; i < list.count; ++i) {
        std::fprintf(out, "    <option id=\"%s%d\" _label=\"%s: %s\"", id.c_str(), i, escaped(label).c_str(),
                     escaped(list.items[i]).c_str());
        if (i != setting.fallback) std::fprintf(out, " arg-set=\"%s %s=%d\"", runOption, setting.name, i);
        std::fprintf(out, "/>\n");
    }
    std::fprintf(out, "  </select>\n");
}

void writeSlider(FILE* out, const SettingEntry& setting) {
    std::string low;
    std::string high;
    endLabels(setting.barId, low, high);
    std::fprintf(out,
                 "  <number id=\"%s\" type=\"slider\" arg=\"%s %s=%%\" _label=\"%s\"\n"
                 "          _low-label=\"%s\" _high-label=\"%s\" low=\"%d\" high=\"%d\" default=\"%d\"/>\n",
                 panelId(setting).c_str(), runOption, setting.name, escaped(labelAfter(setting.barId)).c_str(),
                 escaped(low).c_str(), escaped(high).c_str(), setting.range.minimum, setting.range.maximum,
                 setting.fallback);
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
    const DialogControl* limitFps = controlAt(indexOf(limitFpsCheckId));
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n");
    std::fprintf(out, "<screensaver name=\"pyrelume\" _label=\"Pyrelume\">\n\n");
    // Daemons and lockers start every hack this way.
    std::fprintf(out, "  <command arg=\"--root\"/>\n\n");
    // The lists, then the bars, in the dialog's order.
    writeSelect(out, *findSetting("FireRes"), fireResList);
    writeSelect(out, *findSetting("Colours"), coloursList);
    writeSelect(out, *findSetting("BurnStyle"), burnStyleList);
    writeSlider(out, *findSettingForBar(burnDelayBarId));
    writeSlider(out, *findSettingForBar(burnSpeedBarId));
    // Checked is the default; unchecked passes the other value.
    const SettingEntry& limit = *findSetting("LimitFPS");
    std::fprintf(out, "  <boolean id=\"%s\" _label=\"%s\" arg-unset=\"%s %s=%d\"/>\n\n",
                 panelId(limit).c_str(), escaped(limitFps ? limitFps->caption : "").c_str(), runOption,
                 limit.name, limit.fallback ? 0 : 1);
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
