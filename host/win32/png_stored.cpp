// A PNG writer with no library behind it, for builds without libpng (the
// Windows host): the pixels go into stored, uncompressed deflate blocks, so
// the only arithmetic is the CRC-32 of each chunk and the zlib Adler-32.
#include <array>
#include <cstdio>

#include "host/win32/png_stored.h"

namespace {

constexpr size_t largestStoredBlock = 65535;

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

// Writes bytes to the file, keeping the running CRC of the current chunk
// and, while inside the zlib stream, its Adler-32.
class ChunkWriter {
public:
    explicit ChunkWriter(FILE* out) : file(out) {}

    void raw(const uint8_t* bytes, size_t count) {
        if (ok && std::fwrite(bytes, 1, count, file) != count) ok = false;
        const auto& table = crcTable();
        for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xffu] ^ (crc >> 8);
    }
    void bigEndian(uint32_t value) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                  static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        raw(bytes, 4);
    }
    // Pixel data, counted into the Adler-32 as well.
    void data(const uint8_t* bytes, size_t count) {
        raw(bytes, count);
        for (size_t i = 0; i < count; ++i) {
            adlerLow = (adlerLow + bytes[i]) % 65521u;
            adlerHigh = (adlerHigh + adlerLow) % 65521u;
        }
    }

    void beginChunk(uint32_t length, const char* type) {
        bigEndian(length);
        crc = 0xffffffffu;
        raw(reinterpret_cast<const uint8_t*>(type), 4);
    }
    void endChunk() { bigEndian(crc ^ 0xffffffffu); }

    uint32_t adler() const { return (adlerHigh << 16) | adlerLow; }
    bool good() const { return ok; }

private:
    FILE* file;
    uint32_t crc = 0xffffffffu;
    uint32_t adlerLow = 1;
    uint32_t adlerHigh = 0;
    bool ok = true;
};

// Feeds the filtered rows (a 0 filter byte before each) into stored blocks
// of at most 65535 bytes.
class StoredBlocks {
public:
    StoredBlocks(ChunkWriter& out, size_t total) : writer(out), left(total) {}

    void put(const uint8_t* bytes, size_t count) {
        while (count > 0) {
            if (inBlock == 0) startBlock();
            const size_t take = count < inBlock ? count : inBlock;
            writer.data(bytes, take);
            bytes += take;
            count -= take;
            inBlock -= take;
            left -= take;
        }
    }

private:
    void startBlock() {
        inBlock = left < largestStoredBlock ? left : largestStoredBlock;
        const uint8_t last = inBlock == left ? 1 : 0;
        const auto length = static_cast<uint16_t>(inBlock);
        const auto complement = static_cast<uint16_t>(~length);
        const uint8_t header[5] = {last, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(complement),
                                   static_cast<uint8_t>(complement >> 8)};
        writer.raw(header, sizeof header);
    }

    ChunkWriter& writer;
    size_t left;
    size_t inBlock = 0;
};

}  // namespace

bool writeStoredPng(const std::string& path, int width, int height, const uint8_t* rows) {
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3u;
    const size_t filtered = (rowBytes + 1) * static_cast<size_t>(height);
    const size_t blocks = (filtered + largestStoredBlock - 1) / largestStoredBlock;
    const size_t streamBytes = 2 + blocks * 5 + filtered + 4;
    if (streamBytes > 0x7fffffffu) return false;  // longer than a chunk may be

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    ChunkWriter out(file);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.raw(signature, sizeof signature);

    out.beginChunk(13, "IHDR");
    out.bigEndian(static_cast<uint32_t>(width));
    out.bigEndian(static_cast<uint32_t>(height));
    const uint8_t format[5] = {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter, no interlace
    out.raw(format, sizeof format);
    out.endChunk();

    out.beginChunk(static_cast<uint32_t>(streamBytes), "IDAT");
    const uint8_t zlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    out.raw(zlibHeader, sizeof zlibHeader);
    StoredBlocks blocksOut(out, filtered);
    const uint8_t noFilter = 0;
    for (int y = 0; y < height; ++y) {
        blocksOut.put(&noFilter, 1);
        blocksOut.put(rows + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    out.bigEndian(out.adler());
    out.endChunk();

    out.beginChunk(0, "IEND");
    out.endChunk();
    const bool written = out.good();
    return std::fclose(file) == 0 && written;
}
