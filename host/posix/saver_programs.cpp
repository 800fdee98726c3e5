#include "host/posix/saver_programs.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "host/posix/resource_file.h"

namespace {

// One line of the file as it is written: its text and what ends it ("\n",
// or nothing for a last line without one).
struct Line {
    std::string text;
    std::string end;
};

// The lines that one "name: value" setting spans, the first to the last.
struct Setting {
    size_t first;
    size_t last;
    bool runsOff;  // its last line asks for one more, and the file has none
};

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        lines.push_back({text.substr(start, newline - start), "\n"});
        start = newline + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + line.end;
    return text;
}

bool continues(const Line& line) { return !line.text.empty() && line.text.back() == '\\'; }

std::vector<Setting> settingsOf(const std::vector<Line>& lines) {
    std::vector<Setting> settings;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t first = i;
        while (continues(lines[i]) && i + 1 < lines.size()) ++i;
        settings.push_back({first, i, continues(lines[i])});
    }
    return settings;
}

// The setting's name as the daemon compares it; empty for a comment or a
// line that names nothing.
std::string nameOf(const Line& line) {
    size_t at = 0;
    while (at < line.text.size() && blank(line.text[at])) ++at;
    const size_t colon = line.text.find(':', at);
    if (at == line.text.size() || std::strchr("#!;", line.text[at]) || colon == std::string::npos) return "";
    size_t end = colon;
    while (end > at && blank(line.text[end - 1])) --end;
    return line.text.substr(at, end - at);
}

// What the setting's lines from `first` to `last` give it, its escapes
// undone (\n parts two programs).
std::string valueOf(const std::vector<Line>& lines, size_t first, size_t last) {
    std::string joined;
    for (size_t i = first; i <= last; ++i) {
        const std::string& text = lines[i].text;
        joined += i < last || continues(lines[i]) ? text.substr(0, text.size() - 1) : text;
    }
    const size_t colon = joined.find(':');
    std::string value;
    for (size_t i = colon == std::string::npos ? joined.size() : colon + 1; i < joined.size(); ++i) {
        if (joined[i] != '\\') {
            value += joined[i];
            continue;
        }
        if (++i == joined.size()) break;
        const char escaped = joined[i];
        value += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
    }
    return value;
}

// One program of the list: "-" (off), "visual:", "\"name\"", the command.
struct Program {
    bool enabled = true;
    std::string name;
    std::string command;
    bool nameUnclosed = false;
};

Program parseProgram(const std::string& entry) {
    Program program;
    size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < entry.size() && (blank(entry[at]) || entry[at] == '\r')) ++at;
    };
    skipBlanks();
    if (at < entry.size() && entry[at] == '-') {
        program.enabled = false;
        ++at;
        skipBlanks();
    }
    size_t word = at;
    while (word < entry.size() && !std::strchr(":\" \t", entry[word])) ++word;
    if (word < entry.size() && entry[word] == ':') {
        at = word + 1;
        skipBlanks();
    }
    if (at < entry.size() && entry[at] == '"') {
        const size_t close = entry.find('"', at + 1);
        program.nameUnclosed = close == std::string::npos;
        program.name = entry.substr(at + 1, program.nameUnclosed ? std::string::npos : close - at - 1);
        at = program.nameUnclosed ? entry.size() : close + 1;
        skipBlanks();
    }
    program.command = entry.substr(at);
    return program;
}

std::vector<Program> programsIn(const std::string& value) {
    std::vector<Program> programs;
    for (size_t start = 0; start <= value.size();) {
        size_t end = value.find('\n', start);
        if (end == std::string::npos) end = value.size();
        const std::string entry = value.substr(start, end - start);
        if (entry.find_first_not_of(" \t\r") != std::string::npos) programs.push_back(parseProgram(entry));
        start = end + 1;
    }
    return programs;
}

// By its name, or by the program it runs, as the daemon tells programs apart.
bool isPyrelume(const Program& program) {
    if (strcasecmp(program.name.c_str(), "pyrelume") == 0) return true;
    const std::string file = program.command.substr(0, program.command.find_first_of(" \t"));
    const std::string base = file.substr(file.find_last_of('/') + 1);
    return base == "pyrelume" || base == "pyrelume-host";
}

// The new program's line, laid out as the settings panel lays out the
// others: the command at column 32, the separator at column 75.
std::string programLine() {
    std::string line = std::string(4, '\t') + pyrelumeProgram;
    size_t column = 32 + std::strlen(pyrelumeProgram);
    while (column / 8 < 75 / 8) {
        line += '\t';
        column = (column / 8 + 1) * 8;
    }
    return line + std::string(column < 75 ? 75 - column : 0, ' ') + " \\n";
}

bool blankLine(const std::string& text) {
    const size_t end = !text.empty() && text.back() == '\\' ? text.size() - 1 : text.size();
    return text.find_first_not_of(" \t", 0) >= end;
}

// Puts the new program after the last one of the setting: after the line
// that ends it, or, where blank lines close the list (as the panel writes
// it), before them. Only a list whose last line ends it gains the
// backslash that joins the new line.
void appendProgram(std::vector<Line>& lines, const Setting& setting) {
    size_t last = setting.last;
    while (last > setting.first && blankLine(lines[last].text)) --last;
    std::string before = valueOf(lines, setting.first, last);
    while (!before.empty() && blank(before.back())) before.pop_back();
    const std::string separator = before.empty() || before.back() == '\n' ? "" : "\\n";
    if (last < setting.last) {
        lines.insert(lines.begin() + static_cast<long>(last) + 1, {separator + programLine() + "\\", "\n"});
        return;
    }
    lines[last].text += (separator.empty() ? "" : " ") + separator + "\\";
    lines[last].end = "\n";
    lines.insert(lines.begin() + static_cast<long>(last) + 1, {programLine(), "\n"});
}

ProgramsEdit malformed(const std::string& problem) {
    ProgramsEdit edit;
    edit.problem = problem;
    return edit;
}

std::string lineNumber(size_t index) { return "line " + std::to_string(index + 1); }

// The file's lines, or a problem that keeps the daemon from reading it as
// the file says, or us from adding to it safely.
std::string problemOf(const std::string& text, const std::vector<Line>& lines, const std::vector<Setting>& settings,
                      std::vector<size_t>& lists) {
    if (text.find('\0') != std::string::npos) return "it holds a NUL byte, which no settings file does";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.size() > maxResourceLineBytes) {
            return lineNumber(i) + " is longer than " + std::to_string(maxResourceLineBytes) + " bytes";
        }
    }
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].runsOff) return lineNumber(settings[i].last) + " ends in a backslash, and no line follows";
        if (strcasecmp(nameOf(lines[settings[i].first]).c_str(), "programs") == 0) lists.push_back(i);
    }
    if (lists.size() > 1) {
        return "the programs are listed twice, at " + lineNumber(settings[lists[0]].first) + " and " +
               lineNumber(settings[lists[1]].first);
    }
    // The daemon takes a carriage return for part of a program, and a
    // backslash before one joins nothing.
    for (size_t list : lists) {
        for (size_t i = settings[list].first; i <= settings[list].last; ++i) {
            if (lines[i].text.find('\r') != std::string::npos) {
                return "the list has a carriage return at " + lineNumber(i) + ", which the daemon reads as a program's";
            }
        }
    }
    return "";
}

// The daemon's list from its defaults, named as the user's file names it.
bool defaultList(const std::string& defaults, std::vector<Line>& list) {
    const std::vector<Line> lines = splitLines(defaults);
    const Setting* found = nullptr;
    const std::vector<Setting> settings = settingsOf(lines);
    for (const Setting& setting : settings) {
        if (nameOf(lines[setting.first]) == "*programs" && !setting.runsOff) found = &setting;
    }
    if (!found) return false;
    list.assign(lines.begin() + static_cast<long>(found->first), lines.begin() + static_cast<long>(found->last) + 1);
    list.front().text = list.front().text.substr(list.front().text.find('*') + 1);
    list.back().end = "\n";
    return true;
}

}  // namespace

ProgramsEdit addPyrelumeToPrograms(const std::string* user, const std::string& defaults) {
    std::vector<Line> lines;
    if (user) lines = splitLines(*user);
    std::vector<Setting> settings = settingsOf(lines);
    std::vector<size_t> lists;
    const std::string problem = user ? problemOf(*user, lines, settings, lists) : "";
    if (!problem.empty()) return malformed(problem);

    ProgramsEdit edit;
    if (lists.empty()) {
        // The daemon shows its defaults' list to a user whose file has none.
        std::vector<Line> list;
        if (!defaultList(defaults, list)) {
            ProgramsEdit lacking = malformed("the daemon's defaults list no programs");
            lacking.inDefaults = true;
            return lacking;
        }
        if (!user) {
            lines = {{"# XScreenSaver Preferences File", "\n"},
                     {"# Made by pyrelume-host --add-to-xscreensaver: the daemon's list of programs and", "\n"},
                     {"# Pyrelume's. Any setting not here is the daemon's default.", "\n"}};
        }
        if (!lines.empty()) {
            lines.back().end = "\n";
            lines.push_back({"", "\n"});
        }
        lines.insert(lines.end(), list.begin(), list.end());
        settings = settingsOf(lines);
        lists = {settings.size() - 1};
        edit.fromDefaults = true;
    }
    const Setting setting = settings[lists.front()];
    const std::vector<Program> programs = programsIn(valueOf(lines, setting.first, setting.last));
    for (size_t i = 0; i < programs.size(); ++i) {
        if (programs[i].nameUnclosed) return malformed("a program's name in the list has no closing quote");
        if (isPyrelume(programs[i])) {
            edit.outcome = ProgramsEdit::Outcome::alreadyListed;
            edit.number = i + 1;
            edit.count = programs.size();
            edit.enabled = programs[i].enabled;
            for (const Program& program : programs) edit.enabledCount += program.enabled ? 1 : 0;
            return edit;
        }
    }
    appendProgram(lines, setting);
    edit.outcome = ProgramsEdit::Outcome::added;
    edit.text = joinLines(lines);
    edit.number = programs.size() + 1;
    edit.count = edit.number;
    edit.enabledCount = 1;
    for (const Program& program : programs) edit.enabledCount += program.enabled ? 1 : 0;
    return edit;
}
