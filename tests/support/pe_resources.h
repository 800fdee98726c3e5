// Reads what a Windows module file carries in its resource section, and the
// two resource formats the module uses: bitmap headers and dialog templates.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t resourceTypeBitmap = 2;
constexpr uint32_t resourceTypeIcon = 3;
constexpr uint32_t resourceTypeDialog = 5;
constexpr uint32_t resourceTypeString = 6;
constexpr uint32_t resourceTypeIconGroup = 14;
constexpr uint32_t resourceTypeVersion = 16;

struct PeResource {
    uint32_t type;  // numeric types and ids only; a named one is reported as an error
    uint32_t id;
    uint32_t language;
    std::vector<uint8_t> data;
};

struct PeModule {
    uint16_t machine = 0;               // 0x14c i386, 0x8664 x86-64
    std::vector<PeResource> resources;  // in directory order: by type, id, language

    const PeResource* find(uint32_t type, uint32_t id) const;
    // Type and id of each resource, in directory order.
    std::vector<std::pair<uint32_t, uint32_t>> keys() const;
};

// False, with the reason in `error`, when the file is not a module or its
// resource directory doesn't hold together.
bool readPeModule(const std::string& path, PeModule& module, std::string& error);

struct BitmapHeader {
    uint32_t headerSize;
    int32_t width;
    int32_t height;  // positive: rows stored bottom-up
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t coloursUsed;
};

// The header at the start of a bitmap resource; false when it is cut short.
bool readBitmapHeader(const std::vector<uint8_t>& data, BitmapHeader& header);

// A name or a number, as dialog templates store classes, texts and menus.
struct DialogName {
    bool isNumber = false;
    uint16_t number = 0;
    std::string text;  // ASCII-only texts, as this module's are
};

struct DialogItem {
    uint32_t style;
    uint32_t extendedStyle;
    int16_t x, y, width, height;
    int16_t id;
    DialogName windowClass;  // numbers 0x80 to 0x85 are the predefined classes
    DialogName text;
    uint16_t creationDataSize;
};

struct DialogResource {
    uint32_t style;
    uint32_t extendedStyle;
    int16_t x, y, width, height;
    DialogName menu;
    DialogName windowClass;
    std::string caption;
    uint16_t fontPoints = 0;
    std::string fontFace;
    std::vector<DialogItem> items;
};

// A DIALOG (not DIALOGEX) template; false when it is malformed or extended.
bool readDialogResource(const std::vector<uint8_t>& data, DialogResource& dialog);

// "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" or "COMBOBOX" for a
// predefined class number, else the stored name.
std::string dialogClassName(const DialogName& name);
