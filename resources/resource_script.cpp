/*
 * Builds the resource scripts, the application manifest and the installer's defines as strings in
 * memory, and writes a finished text to disk. The builders draw on shared constants (the bitmap
 * table, the dialog template, the product's names), so a change there reaches the output without
 * an edit here. Small helpers turn single values into script syntax, and the builders join the
 * pieces in the order the resource compiler expects. No state is kept between calls, so the
 * builders can run in any order.
 */
#include "resources/resource_script.h"

#include <cstdio>

#include "resources/product.h"
#include "resources/resource_ids.h"
#include "settings/dialog_template.h"

namespace {

// A quoted string as the resource compiler reads it.
std::string quoted(const char* text) {
    // Quotes and backslashes are doubled, as they would otherwise end the string or start an
    // escape. The loop runs to the terminator, so the text must not be null.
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
    // The cast matches the %lX format whatever integer type DWORD is. Zeros pad to eight digits:
    // 0x50 becomes 0x00000050.
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// A comma goes before every number, the first included, so the result can follow an earlier field
// directly: {7, 9} gives ", 7, 9".
std::string numbers(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out += ", " + std::to_string(value);
    return out;
}

// Number, type, then file, the order of a resource statement: 1 24 "pyrelume.manifest".
std::string manifestLine() {
    return std::to_string(manifestResourceId) + " " + std::to_string(manifestResourceType) + " " +
           quoted(manifestFile) + "\n";
}

// Styles go in as numbers, so the script needs no header; a control's text
// is its caption or, for a picture, the bitmap's number.
std::string dialogScript(const DialogTemplate& dialog) {
    // No field precedes these numbers, so substr(1) drops the leading comma and keeps the space:
    // 2003 DIALOG 0, 0, 383, 201.
    std::string script = std::to_string(dialog.id) + " DIALOG" +
                         numbers({dialog.x, dialog.y, dialog.width, dialog.height}).substr(1) +
                         "\n";
    script += "STYLE " + hex(dialog.style) + "\n";
    script += "CAPTION " + quoted(dialog.caption) + "\n";
    script += "FONT " + std::to_string(dialog.fontPoints) + ", " + quoted(dialog.fontFace) + "\n";
    script += "BEGIN\n";
    for (int index = 0; index < dialog.controlCount; ++index) {
        const DialogControl& control = dialog.controls[index];
        // A bitmap's number stays unquoted so that it is read as a resource id, not as text. A
        // null caption becomes an empty string, because quoted cannot take null.
        const std::string text = control.bitmapId != 0
                                     ? std::to_string(control.bitmapId)
                                     : quoted(control.caption ? control.caption : "");
        // Controls are written in template order, which is also the dialog's tab order. The OK
        // button's line carries "OK", 1, "BUTTON", 0x50010001, then 206, 172, 50, 14.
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

std::string saverResourceScript() {
    // One version in two forms: 1.0 for the readable strings, and 1, 0, 0, 0 for the four-part
    // numeric fields.
    const std::string version = std::to_string(productVersionMajor) + "." +
                                std::to_string(productVersionMinor);
    const std::string versionNumbers = std::to_string(productVersionMajor) + ", " +
                                       std::to_string(productVersionMinor) + ", 0, 0";
    auto value = [](const char* name, const std::string& text) {
        return "            VALUE " + quoted(name) + ", " + quoted(text.c_str()) + "\n";
    };
    std::string script = std::to_string(saverIconId) + " ICON " + quoted(saverIconFile) + "\n";
    script += manifestLine() + "\n";
    script += "STRINGTABLE\nBEGIN\n    " + std::to_string(saverNameStringId) + ", " +
              quoted(productName) + "\nEND\n\n";
    // Language 0x0409 in Unicode (1200): the block name and the translation agree.
    script += "1 VERSIONINFO\nFILEVERSION " + versionNumbers + "\nPRODUCTVERSION " +
              versionNumbers + "\nFILEOS 0x40004\nFILETYPE 0x1\nBEGIN\n"
              "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040904B0\"\n        BEGIN\n";
    script += value("CompanyName", makerName) + value("FileDescription", saverDescription) +
              value("FileVersion", version) + value("InternalName", productName) +
              value("OriginalFilename", saverFileName) + value("ProductName", productName) +
              value("ProductVersion", version);
    // 1200 is 0x04B0, the second half of the block name above, so the two must change together.
    script += "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n"
              "        VALUE \"Translation\", 0x409, 1200\n    END\nEND\n";
    return script;
}

std::string applicationManifest() {
    // The name goes into an XML attribute unescaped, so neither constant may hold an ampersand, a
    // less-than sign or a double quote.
    const std::string name = std::string(makerName) + "." + productName;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
           "  <assemblyIdentity type=\"win32\" name=\"" + name + "\" version=\"" +
           std::to_string(productVersionMajor) + "." + std::to_string(productVersionMinor) +
           ".0.0\" processorArchitecture=\"*\"/>\n"
           "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <security><requestedPrivileges>\n"
           "      <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
           "    </requestedPrivileges></security>\n"
           "  </trustInfo>\n"
           "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <windowsSettings>\n"
           "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
           "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
           "PerMonitorV2, PerMonitor</dpiAwareness>\n"
           "    </windowsSettings>\n"
           "  </application>\n"
           "  <dependency>\n"
           "    <dependentAssembly>\n"
           "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
           "version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" "
           "language=\"*\"/>\n"
           "    </dependentAssembly>\n"
           "  </dependency>\n"
           "</assembly>\n";
}

std::string hostResourceScript() { return manifestLine(); }

std::string installerDefines() {
    const std::string help = windowsHelpPagePath;
    // Splits the path into the folder and readme.htm. It must hold a backslash: without one, both
    // defines would get the whole text.
    const size_t separator = help.find_last_of('\\');
    // NSIS takes backslashes as they are; only a dollar sign needs doubling.
    auto define = [](const char* name, const std::string& text) {
        // A lone dollar sign would start a variable in NSIS. Double quotes pass through unchanged,
        // so no value may contain one.
        std::string value;
        for (const char c : text) value += c == '$' ? std::string("$$") : std::string(1, c);
        return "!define " + std::string(name) + " \"" + value + "\"\n";
    };
    return "; Made by make_resources from the product's names and the help page's path.\n" +
           define("PRODUCT_NAME", productName) + define("MAKER_NAME", makerName) +
           define("PRODUCT_VERSION", std::to_string(productVersionMajor) + "." +
                                         std::to_string(productVersionMinor)) +
           define("SAVER_FILE", saverFileName) + define("MAKER_KEY", makerKey()) +
           define("RECORD_KEY", installRecordKey()) + define("RECORD_VALUE", installRecordValue) +
           define("INSTALL_FOLDER", help.substr(0, separator)) +
           define("HELP_FILE", help.substr(separator + 1));
}

bool writeTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as a single newline on Windows too.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts because buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}
