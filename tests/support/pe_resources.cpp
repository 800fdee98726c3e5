/*
 * Parses a PE file and two resource formats from bytes held in memory. readPeModule goes from the
 * DOS header to the section table, then has DirectoryWalk descend the resource tree and copy each
 * leaf into the module. The bitmap and dialog readers work on such a copied leaf. Each field is
 * read through Bytes, whose checks turn a short or damaged input into a false result. Addresses
 * inside the image become file offsets in fileOffset, which relies on the section ranges having
 * been checked first.
 */
#include "tests/support/pe_resources.h"

#include <cstddef>
#include <fstream>
#include <iterator>

namespace {

// Little-endian fields at checked offsets: a read past the end fails the
// reader, never the process.
class Bytes {
public:
    // Only a reference is kept, so the vector must outlive this object.
    explicit Bytes(const std::vector<uint8_t>& bytes) : data(bytes) {}

    bool has(size_t offset, size_t count) const {
        // Subtracting after the first test avoids the overflow that offset + count could have.
        // With 12 bytes, offset 10 leaves 2, so a count of 3 fails.
        return offset <= data.size() && count <= data.size() - offset;
    }
    bool u16(size_t offset, uint16_t& value) const {
        if (!has(offset, 2)) return false;
        // The low byte comes first: 0x34, 0x12 gives 0x1234.
        value = static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
        return true;
    }
    bool u32(size_t offset, uint32_t& value) const {
        uint16_t low = 0;
        uint16_t high = 0;
        if (!u16(offset, low) || !u16(offset + 2, high)) return false;
        // The high half is widened before the shift, since a uint16_t would be promoted to a
        // signed int and could overflow it.
        value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
        return true;
    }
    bool i16(size_t offset, int16_t& value) const {
        uint16_t raw = 0;
        if (!u16(offset, raw)) return false;
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool i32(size_t offset, int32_t& value) const {
        uint32_t raw = 0;
        if (!u32(offset, raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }

    const std::vector<uint8_t>& data;
};

// Where a section lies in the loaded image (address) and where its bytes are in the file
// (rawOffset, rawSize).
struct Section {
    uint32_t address;
    uint32_t rawSize;
    uint32_t rawOffset;
};

// Translates an image address into a file offset: 0x2010 in a section at 0x2000 whose bytes start
// at 0x600 gives 0x610. The whole range must lie in the bytes stored in the file, and the 64-bit
// sum keeps a huge size from wrapping round to a small one.
bool fileOffset(const std::vector<Section>& sections, uint32_t address, uint32_t size,
                size_t& offset) {
    for (const Section& section : sections) {
        if (address < section.address) continue;
        const uint64_t into = address - section.address;
        if (into + size > section.rawSize) continue;
        offset = section.rawOffset + into;
        return true;
    }
    return false;
}

// Holds references to the caller's objects, so it must not outlive them. Directory offsets count
// from root, not from the start of the file.
struct DirectoryWalk {
    const Bytes& file;
    const std::vector<Section>& sections;
    size_t root;  // file offset of the resource directory
    uint32_t rootSize;
    PeModule& module;
    std::string& error;

    // One directory level: types, then ids, then languages.
    bool walk(uint32_t offset, int level, uint32_t type, uint32_t id) {
        if (level > 2) return fail("resource directory nested too deep");
        uint16_t named = 0;
        uint16_t numbered = 0;
        if (offset > rootSize || !file.u16(root + offset + 12, named) ||
            !file.u16(root + offset + 14, numbered)) {
            return fail("resource directory cut short");
        }
        for (uint32_t entry = 0; entry < static_cast<uint32_t>(named) + numbered; ++entry) {
            // The entries follow a 16-byte directory header and take 8 bytes each, so entry 2
            // starts 32 bytes in.
            const size_t at = root + offset + 16 + entry * 8;
            uint32_t name = 0;
            uint32_t target = 0;
            if (!file.u32(at, name) || !file.u32(at + 4, target)) {
                return fail("resource directory entry cut short");
            }
            if (name & 0x80000000u) return fail("resource named by a string");
            const bool subdirectory = (target & 0x80000000u) != 0;
            target &= 0x7fffffffu;
            // The high bit of the target marks a subdirectory. Levels 0 and 1 must have it and
            // level 2 must not, which also bounds the recursion when a damaged directory points
            // back to itself.
            if (subdirectory != (level < 2)) return fail("resource directory of the wrong depth");
            if (subdirectory) {
                // What an entry's number means depends on the level: the type at 0, the id at 1
                // and the language at 2, where it goes to leaf. Values found higher up are passed
                // down unchanged.
                if (!walk(target, level + 1, level == 0 ? name : type, level == 1 ? name : id)) {
                    return false;
                }
            } else if (!leaf(target, type, id, name)) {
                return false;
            }
        }
        return true;
    }

    // The data entry itself is found relative to root, but the address it holds is an image
    // address and so needs fileOffset.
    bool leaf(uint32_t offset, uint32_t type, uint32_t id, uint32_t language) {
        uint32_t address = 0;
        uint32_t size = 0;
        size_t at = 0;
        if (offset > rootSize || !file.u32(root + offset, address) ||
            !file.u32(root + offset + 4, size) || !fileOffset(sections, address, size, at)) {
            return fail("resource data outside the file");
        }
        // The copy stays inside the file: fileOffset keeps the range within the section's stored
        // bytes, and readPeModule has checked that those lie in the file.
        const auto begin = file.data.begin() + static_cast<std::ptrdiff_t>(at);
        module.resources.push_back(
            PeResource{type, id, language, std::vector<uint8_t>(begin, begin + size)});
        return true;
    }

    // Always returns false, so that a caller can record the reason and leave in one statement.
    bool fail(const char* reason) {
        error = reason;
        return false;
    }
};

// A zero-terminated UTF-16 string of ASCII characters.
bool readWideString(const Bytes& bytes, size_t& offset, std::string& text) {
    // On success the offset ends just past the terminator, ready for the next field. A unit
    // outside ASCII becomes a question mark, so the text has one character per unit.
    text.clear();
    for (uint16_t unit = 0;; offset += 2) {
        if (!bytes.u16(offset, unit)) return false;
        if (unit == 0) break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    offset += 2;
    return true;
}

bool readDialogName(const Bytes& bytes, size_t& offset, DialogName& name) {
    uint16_t first = 0;
    if (!bytes.u16(offset, first)) return false;
    name = DialogName{};
    // A first word of 0xffff announces a number in the next word: starting at 40, the number is at
    // 42 and the offset ends at 44. Any other first word already belongs to a string, and a zero
    // is an empty one that takes 2 bytes.
    if (first == 0xffff) {
        name.isNumber = true;
        offset += 4;
        return bytes.u16(offset - 2, name.number);
    }
    return readWideString(bytes, offset, name.text);
}

}  // namespace

// The language is not compared, so with several languages the first in directory order is
// returned. The pointer is into resources and is invalid once that vector changes or the module
// goes away.
const PeResource* PeModule::find(uint32_t type, uint32_t id) const {
    for (const PeResource& resource : resources) {
        if (resource.type == type && resource.id == id) return &resource;
    }
    return nullptr;
}

std::vector<std::pair<uint32_t, uint32_t>> PeModule::keys() const {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const PeResource& resource : resources) found.emplace_back(resource.type, resource.id);
    return found;
}

bool readPeModule(const std::string& path, PeModule& module, std::string& error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    const Bytes file(data);
    // Results of an earlier read are cleared here. A failure later on can still leave the machine
    // and some resources filled in, so the contents count only when true is returned.
    module = PeModule{};

    uint32_t peOffset = 0;
    uint32_t signature = 0;
    // The DOS header starts with "MZ" and holds the offset of the PE header at 0x3c. The signature
    // there is "PE" and two zero bytes, which reads as 0x4550 in little-endian order.
    if (!file.has(0, 2) || data[0] != 'M' || data[1] != 'Z' || !file.u32(0x3c, peOffset) ||
        !file.u32(peOffset, signature) || signature != 0x4550) {
        error = path + " is not a PE file";
        return false;
    }
    // The COFF header follows the 4-byte signature and is 20 bytes long, so the magic at coff + 20
    // is already the first field of the optional header.
    const size_t coff = peOffset + 4;
    uint16_t sectionCount = 0;
    uint16_t optionalSize = 0;
    uint16_t magic = 0;
    if (!file.u16(coff, module.machine) || !file.u16(coff + 2, sectionCount) ||
        !file.u16(coff + 16, optionalSize) || !file.u16(coff + 20, magic)) {
        error = "PE header cut short";
        return false;
    }
    const size_t optional = coff + 20;
    // The data directories follow the fixed fields, which are longer in PE32+.
    const size_t directories = optional + (magic == 0x20b ? 112 : 96);
    uint32_t directoryCount = 0;
    uint32_t resourceAddress = 0;
    uint32_t resourceSize = 0;
    // The directory count sits just before the table. Each entry is an address and a size, 8 bytes
    // together, and resources are entry 2, hence offsets 16 and 20 and the need for at least three
    // entries.
    if ((magic != 0x10b && magic != 0x20b) || !file.u32(directories - 4, directoryCount) ||
        directoryCount < 3 || !file.u32(directories + 16, resourceAddress) ||
        !file.u32(directories + 20, resourceSize)) {
        error = "optional header without a resource directory";
        return false;
    }

    std::vector<Section> sections;
    for (size_t index = 0; index < sectionCount; ++index) {
        // The section table starts after the optional header's stated size, not after the fields
        // read above; each entry is 40 bytes.
        const size_t at = optional + optionalSize + index * 40;
        Section section{};
        if (!file.u32(at + 12, section.address) || !file.u32(at + 16, section.rawSize) ||
            !file.u32(at + 20, section.rawOffset) ||
            !file.has(section.rawOffset, section.rawSize)) {
            error = "section table cut short";
            return false;
        }
        sections.push_back(section);
    }
    if (resourceAddress == 0) return true;  // no resources at all

    size_t root = 0;
    if (!fileOffset(sections, resourceAddress, resourceSize, root)) {
        error = "resource directory outside the file";
        return false;
    }
    DirectoryWalk walk{file, sections, root, resourceSize, module, error};
    return walk.walk(0, 0, 0, 0);
}

// The checks run in order and stop at the first failure, so the header may be partly filled when
// false is returned. A header size under 40 is refused, because the older, shorter bitmap header
// lays its fields out differently.
bool readBitmapHeader(const std::vector<uint8_t>& data, BitmapHeader& header) {
    const Bytes bytes(data);
    return bytes.u32(0, header.headerSize) && bytes.i32(4, header.width) &&
           bytes.i32(8, header.height) && bytes.u16(12, header.planes) &&
           bytes.u16(14, header.bitsPerPixel) && bytes.u32(16, header.compression) &&
           bytes.u32(32, header.coloursUsed) && header.headerSize >= 40;
}

bool readDialogResource(const std::vector<uint8_t>& data, DialogResource& dialog) {
    const Bytes bytes(data);
    uint16_t count = 0;
    uint16_t first = 0;
    uint16_t second = 0;
    // An extended template starts with the words 1 and 0xffff, where a plain one has its 32-bit
    // style, so this test must come before the style is read.
    if (!bytes.u16(0, first) || !bytes.u16(2, second) || (first == 1 && second == 0xffff)) {
        return false;  // an extended template
    }
    dialog = DialogResource{};
    if (!bytes.u32(0, dialog.style) || !bytes.u32(4, dialog.extendedStyle) ||
        !bytes.u16(8, count) || !bytes.i16(10, dialog.x) || !bytes.i16(12, dialog.y) ||
        !bytes.i16(14, dialog.width) || !bytes.i16(16, dialog.height)) {
        return false;
    }
    // The fixed fields take 18 bytes. What follows varies in length, so from here on each read
    // moves the offset and the order of the reads must match the template.
    size_t offset = 18;
    if (!readDialogName(bytes, offset, dialog.menu) ||
        !readDialogName(bytes, offset, dialog.windowClass) ||
        !readWideString(bytes, offset, dialog.caption)) {
        return false;
    }
    constexpr uint32_t setFont = 0x40;
    // The font size and face are stored only when the style has this bit; without it the items
    // follow the caption directly.
    if (dialog.style & setFont) {
        if (!bytes.u16(offset, dialog.fontPoints)) return false;
        offset += 2;
        if (!readWideString(bytes, offset, dialog.fontFace)) return false;
    }
    for (uint16_t index = 0; index < count; ++index) {
        // An offset of 45 becomes 48, while 48 stays as it is. This works because a resource's
        // data is copied to a vector of its own, so offsets count from the template's start.
        offset = (offset + 3) & ~static_cast<size_t>(3);  // items start on 32-bit boundaries
        DialogItem item{};
        if (!bytes.u32(offset, item.style) || !bytes.u32(offset + 4, item.extendedStyle) ||
            !bytes.i16(offset + 8, item.x) || !bytes.i16(offset + 10, item.y) ||
            !bytes.i16(offset + 12, item.width) || !bytes.i16(offset + 14, item.height) ||
            !bytes.i16(offset + 16, item.id)) {
            return false;
        }
        offset += 18;
        if (!readDialogName(bytes, offset, item.windowClass) ||
            !readDialogName(bytes, offset, item.text) ||
            !bytes.u16(offset, item.creationDataSize)) {
            return false;
        }
        offset += 2 + item.creationDataSize;
        dialog.items.push_back(item);
    }
    // Creation data is skipped without being read, so for the last item only this test notices
    // that it runs past the end.
    return offset <= data.size();
}

// Class 0x82 is index 2, "STATIC"; a number outside the table is written in decimal, so 0x90 gives
// "#144".
std::string dialogClassName(const DialogName& name) {
    static const char* const predefined[] = {"BUTTON",  "EDIT",      "STATIC",
                                             "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    if (!name.isNumber) return name.text;
    if (name.number >= 0x80 && name.number <= 0x85) return predefined[name.number - 0x80];
    return "#" + std::to_string(name.number);
}
