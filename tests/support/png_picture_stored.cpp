// readPng for builds without libpng (the Windows tests): it reads the PNG
// files that our own writer makes, 8-bit RGB in stored deflate blocks with
// no row filter, checking every CRC and the Adler-32, and refuses the rest.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/png_picture.h"

namespace {

uint32_t bigEndian(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// The CRC-32 that PNG uses, one bit at a time, lowest bit first, with the register inverted at the
// start and the end.
uint32_t crc32(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    std::fclose(file);
    return true;
}

// The filtered rows out of a zlib stream of stored blocks.
bool unstore(const std::vector<uint8_t>& stream, std::vector<uint8_t>& data) {
    // Six bytes are the two of the zlib header and the four of the Adler-32. The header, read as
    // one big-endian number, has to divide by 31: 0x7801 is 30721 = 31 * 991.
    if (stream.size() < 6 || stream[0] != 0x78 || (stream[0] * 256 + stream[1]) % 31 != 0) return false;
    size_t at = 2;
    for (bool last = false; !last;) {
        // Five bytes open a block: the flags, the length and its complement. Stored blocks end on
        // a whole byte, so the next flags are at a byte boundary too.
        if (at + 5 > stream.size() || (stream[at] & 0x06) != 0) return false;  // stored blocks only
        last = (stream[at] & 1) != 0;
        const size_t length = stream[at + 1] | (stream[at + 2] << 8);
        const size_t complement = stream[at + 3] | (stream[at + 4] << 8);
        // The second number is the first with its bits inverted: 0x0005 goes with 0xfffa, and
        // their XOR is 0xffff.
        if ((length ^ complement) != 0xffff || at + 5 + length > stream.size()) return false;
        data.insert(data.end(), stream.begin() + at + 5, stream.begin() + at + 5 + length);
        at += 5 + length;
    }
    // Exactly the Adler-32 has to remain after the last block.
    if (at + 4 != stream.size()) return false;
    uint32_t low = 1;
    uint32_t high = 0;
    for (uint8_t byte : data) {
        // Reduced at every byte, so neither sum can overflow; a single byte 97 gives low 98 and
        // high 98.
        low = (low + byte) % 65521u;
        high = (high + low) % 65521u;
    }
    return bigEndian(&stream[at]) == ((high << 16) | low);
}

}  // namespace

bool readPng(const std::string& path, Picture& picture) {
    std::vector<uint8_t> file;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!readFile(path, file) || file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
        return false;
    }
    std::vector<uint8_t> stream;
    bool header = false;
    bool ended = false;
    // An empty chunk takes 12 bytes: length, type and CRC, four each.
    for (size_t at = 8; at + 12 <= file.size() && !ended; ) {
        const size_t length = bigEndian(&file[at]);
        if (at + 12 + length > file.size()) return false;
        const uint8_t* type = &file[at + 4];
        const uint8_t* body = type + 4;
        // The CRC covers the type and the body but not the length, hence length + 4.
        if (crc32(type, length + 4) != bigEndian(body + length)) return false;
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            // 8 bits, RGB, deflate, no filter method beyond 0, no interlace.
            if (length != 13 || body[8] != 8 || body[9] != 2 || body[10] || body[11] || body[12]) {
                return false;
            }
            // Set before the pixels are checked, so picture holds a usable result only when true
            // is returned.
            picture.width = static_cast<int>(bigEndian(body));
            picture.height = static_cast<int>(bigEndian(body + 4));
            header = true;
        } else if (name == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, so they are joined before unstore
            // runs.
            stream.insert(stream.end(), body, body + length);
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    std::vector<uint8_t> rows;
    if (!header || !ended || picture.width <= 0 || picture.height <= 0 || !unstore(stream, rows)) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    // Each row has a filter byte in front: 96x64 pixels need (288 + 1) * 64 = 18496 bytes.
    if (rows.size() != (rowBytes + 1) * static_cast<size_t>(picture.height)) return false;
    picture.rgb.clear();
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &rows[static_cast<size_t>(y) * (rowBytes + 1)];
        if (row[0] != 0) return false;  // our writer filters no row
        picture.rgb.insert(picture.rgb.end(), row + 1, row + 1 + rowBytes);
    }
    return true;
}
