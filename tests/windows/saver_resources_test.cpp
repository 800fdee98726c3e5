// The resources compiled into a built pyrelume.scr, read back out of the
// file: the icon, the name that the screen saver list shows as string 1,
// the version resource with the product, the maker and the version, and
// the manifest, which the Windows host carries too.
//   saver_resources_test <saver file> [<host file>] [gtest options]
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "resources/product.h"
#include "tests/support/pe_resources.h"

namespace {

std::string saverPath;
std::string hostPath;

// Text as UTF-16 little-endian, as string tables and version resources keep it.
std::string wide(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// A value of the version resource's string table: after its key come
// padding to a four-byte boundary and the value, each UTF-16 and ended by 0.
std::string versionValue(const std::string& resource, const std::string& key) {
    size_t at = resource.find(wide(key) + std::string(2, '\0'));
    if (at == std::string::npos) return "(no " + key + ")";
    at += wide(key).size() + 2;
    while (at + 1 < resource.size() && resource[at] == '\0' && resource[at + 1] == '\0') at += 2;
    std::string value;
    for (; at + 1 < resource.size() && (resource[at] || resource[at + 1]); at += 2) value += resource[at];
    return value;
}

TEST(SaverResources, IconNameAndVersion) {
    PeModule saver;
    std::string error;
    ASSERT_TRUE(readPeModule(saverPath, saver, error)) << saverPath << ": " << error;
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {resourceTypeIcon, 1}, {resourceTypeString, 1}, {resourceTypeIconGroup, saverIconId},
        {resourceTypeVersion, 1}, {manifestResourceType, manifestResourceId}};
    EXPECT_EQ(saver.keys(), expected);

    // Strings come in blocks of sixteen, each a length and its characters:
    // block 1 holds 0 to 15, and string 0 is empty.
    const PeResource* strings = saver.find(resourceTypeString, saverNameStringId / 16 + 1);
    ASSERT_NE(strings, nullptr);
    const std::string name = wide(productName);
    const std::string block(strings->data.begin(), strings->data.end());
    const std::string expectedStart =
        std::string(2, '\0') + std::string(1, static_cast<char>(name.size() / 2)) + '\0' + name;
    EXPECT_EQ(block.substr(0, expectedStart.size()), expectedStart);

    const PeResource* version = saver.find(resourceTypeVersion, 1);
    ASSERT_NE(version, nullptr);
    const std::string text(version->data.begin(), version->data.end());
    EXPECT_EQ(versionValue(text, "ProductName"), productName);
    EXPECT_EQ(versionValue(text, "CompanyName"), makerName);
    EXPECT_EQ(versionValue(text, "ProductVersion"), "1.0");
    EXPECT_EQ(versionValue(text, "OriginalFilename"), saverFileName);
    // The fixed part: VS_FIXEDFILEINFO's signature, then 1.0.0.0 as file version.
    const std::string fixed("\xbd\x04\xef\xfe\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00", 16);
    EXPECT_NE(text.find(fixed), std::string::npos);
}

// What Windows reads in a manifest, each in the words it looks for: the
// per-monitor awareness of Windows 10 and later; the older form, per
// monitor on Windows 8.1 and system-wide awareness from Vista to 8; the
// themed controls; and the user's own rights.
const char* const manifestParts[] = {
    "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, "
    "PerMonitor</dpiAwareness>",
    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>",
    "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"*\" "
    "publicKeyToken=\"6595b64144ccf1df\"",
    "<requestedExecutionLevel level=\"asInvoker\"",
};

void expectManifest(const std::string& path) {
    PeModule program;
    std::string error;
    ASSERT_TRUE(readPeModule(path, program, error)) << path << ": " << error;
    const PeResource* manifest = program.find(manifestResourceType, manifestResourceId);
    ASSERT_NE(manifest, nullptr) << path << " carries no manifest";
    const std::string text(manifest->data.begin(), manifest->data.end());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
    for (const char* part : manifestParts) EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(SaverResources, SaverManifest) { expectManifest(saverPath); }

TEST(SaverResources, HostManifest) {
    if (hostPath.empty()) GTEST_SKIP() << "no Windows host in this build";
    expectManifest(hostPath);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: saver_resources_test <saver file> [<host file>] [gtest options]\n");
        return 2;
    }
    saverPath = argv[1];
    if (argc == 3) hostPath = argv[2];
    return RUN_ALL_TESTS();
}
