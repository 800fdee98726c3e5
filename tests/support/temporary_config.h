// A private, empty configuration folder for one test: the registry stand-in
// keeps its files there instead of in the user's own settings.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryConfig {
public:
    TemporaryConfig() {
        char pattern[] = "/tmp/pyrelume-test-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~TemporaryConfig() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    TemporaryConfig(const TemporaryConfig&) = delete;
    TemporaryConfig& operator=(const TemporaryConfig&) = delete;

    bool ready() const { return !folder.empty(); }
    const std::string& path() const { return folder; }

private:
    std::string folder;
};
