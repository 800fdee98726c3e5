#include "platform/posix/picture/picture_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// After <cstdio>: the JPEG library's header needs FILE and size_t.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

RgbPicture::~RgbPicture() { std::free(rgb); }

// Both libraries report failure by a long jump. The functions that set the
// jump point keep their state in a Decoding that their caller owns, and
// nothing with a destructor lives on the frames that a jump leaves.
namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t jpegSignature[3] = {0xff, 0xd8, 0xff};

__attribute__((format(printf, 2, 3))) void describe(PictureProblem& problem, const char* format,
                                                     ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(problem.text, sizeof problem.text, format, arguments);
    va_end(arguments);
}

// One file being decoded.
struct Decoding {
    FILE* file;
    PictureProblem* problem;
    uint32_t width;
    uint32_t height;
    uint8_t* pixels;  // from malloc
    bool ended;       // the file ended before the picture did
    bool decoded;
};

// Larger pictures are refused before anything is decoded.
bool sizeAllowed(uint32_t width, uint32_t height, PictureProblem& problem) {
    if (width == 0 || height == 0) {
        describe(problem, "has no pixels");
        return false;
    }
    if (width > pictureMaxSide || height > pictureMaxSide ||
        uint64_t{width} * height > pictureMaxPixels) {
        describe(problem, "is too large: %ux%u pixels (at most %u on a side and %llu in all)", width,
                 height, pictureMaxSide, static_cast<unsigned long long>(pictureMaxPixels));
        return false;
    }
    return true;
}

bool makeRows(Decoding& decoding, uint32_t width, uint32_t height) {
    if (!sizeAllowed(width, height, *decoding.problem)) return false;
    decoding.pixels = static_cast<uint8_t*>(std::malloc(size_t{width} * 3u * height));
    if (!decoding.pixels) {
        describe(*decoding.problem, "needs more memory than there is (%ux%u pixels)", width, height);
        return false;
    }
    decoding.width = width;
    decoding.height = height;
    return true;
}

uint8_t* rowAt(Decoding& decoding, uint32_t y) {
    return decoding.pixels + size_t{y} * decoding.width * 3u;
}

void readPngBytes(png_structp png, png_bytep data, size_t length) {
    Decoding* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, decoding->file) != length) {
        decoding->ended = true;
        png_error(png, "the file ends early");
    }
}

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    Decoding* decoding = static_cast<Decoding*>(png_get_error_ptr(png));
    describe(*decoding->problem, "is a damaged PNG (%s)", message);
    png_longjmp(png, 1);
}

// A warning is about something the library mends or skips on its own.
void ignorePngWarning(png_structp, png_const_charp) {}

bool decodePng(Decoding& decoding) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, failPng, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        describe(*decoding.problem, "cannot be read for want of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &decoding, readPngBytes);
        // Any size the format allows is read, so that ours are the limits
        // that refuse it, with our message.
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_read_info(png, info);
        if (makeRows(decoding, png_get_image_width(png, info), png_get_image_height(png, info))) {
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_strip_alpha(png);
            png_set_gray_to_rgb(png);
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) != size_t{decoding.width} * 3u) {
                describe(*decoding.problem, "is a PNG of an unsupported kind");
            } else {
                for (int pass = 0; pass < passes; ++pass) {
                    for (uint32_t y = 0; y < decoding.height; ++y) {
                        png_read_row(png, rowAt(decoding, y), nullptr);
                    }
                }
                png_read_end(png, nullptr);
                decoding.decoded = true;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoding.decoded;
}

struct JpegDecoding {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    Decoding* decoding;
    uint8_t* inkRow;            // from malloc: one row of CMYK, converted to RGB
    uint64_t blocks;             // in the whole picture, of every colour
    uint64_t blockVisits;        // blocks that the scans so far have gone over
    uint64_t coefficientVisits;  // and the coefficients they decode in those
    int scansCounted;
};

[[noreturn]] void failJpeg(j_common_ptr info) {
    JpegDecoding* jpeg = static_cast<JpegDecoding*>(info->client_data);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    describe(*jpeg->decoding->problem, "is a damaged or unsupported JPEG (%s)", text);
    std::longjmp(jpeg->jump, 1);
}

// Warnings about the pixels' data end the decoding: the library would go on
// and paint what it lost grey. Only those about data we do not use pass.
void onJpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level >= 0 || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) {
        return;
    }
    JpegDecoding* jpeg = static_cast<JpegDecoding*>(info->client_data);
    if (code == JWRN_JPEG_EOF) {
        jpeg->decoding->ended = true;
    } else {
        char text[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, text);
        describe(*jpeg->decoding->problem, "is a damaged JPEG (%s)", text);
    }
    std::longjmp(jpeg->jump, 1);
}

// Each scan of a progressive file goes over every block of its components
// again; a file of many scans costs far more than its pixels. Two bounds,
// on average over the picture's blocks: how often a block is gone over,
// which bounds the cost of many scans of few coefficients each; and how
// many coefficients are decoded, in whole blocks' worth, which bounds the
// cost of scans full of data. libjpeg's own progression goes over a block
// at most 6 times and decodes at most 3 blocks' worth; encoders that send
// up to 3 low bits of the brightness apart come near 4.
constexpr uint64_t visitsPerBlock = 12;
constexpr uint64_t blocksWorthPerBlock = 4;
constexpr uint64_t coefficientsPerBlock = 64;

uint64_t blocksOf(const jpeg_component_info& component) {
    return uint64_t{component.width_in_blocks} * component.height_in_blocks;
}

// Called often while the scans are read: counts the cost of each new scan.
void countScans(j_common_ptr common) {
    JpegDecoding* jpeg = static_cast<JpegDecoding*>(common->client_data);
    jpeg_decompress_struct& info = jpeg->info;
    if (info.input_scan_number == jpeg->scansCounted) return;
    jpeg->scansCounted = info.input_scan_number;
    const uint64_t band = static_cast<uint64_t>(info.Se - info.Ss + 1);
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const uint64_t blocks = blocksOf(*info.cur_comp_info[i]);
        jpeg->blockVisits += blocks;
        jpeg->coefficientVisits += blocks * (info.progressive_mode ? band : coefficientsPerBlock);
    }
    if (jpeg->blockVisits > jpeg->blocks * visitsPerBlock ||
        jpeg->coefficientVisits > jpeg->blocks * coefficientsPerBlock * blocksWorthPerBlock) {
        describe(*jpeg->decoding->problem, "is a JPEG of too many scans for its size (%ux%u pixels)",
                 info.image_width, info.image_height);
        std::longjmp(jpeg->jump, 1);
    }
}

// Ink to light: the Adobe marker says the file holds the ink inverted, as
// most CMYK files do.
void inkToRgb(const uint8_t* ink, uint8_t* rgb, uint32_t width, bool inverted) {
    for (uint32_t x = 0; x < width; ++x, ink += 4, rgb += 3) {
        const unsigned black = inverted ? ink[3] : 255u - ink[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned light = inverted ? ink[c] : 255u - ink[c];
            rgb[c] = static_cast<uint8_t>((light * black + 127u) / 255u);
        }
    }
}

bool decodeJpeg(Decoding& decoding, JpegDecoding& jpeg) {
    jpeg.decoding = &decoding;
    jpeg.info.err = jpeg_std_error(&jpeg.errors);
    jpeg.errors.error_exit = failJpeg;
    jpeg.errors.emit_message = onJpegMessage;
    jpeg.info.client_data = &jpeg;
    if (setjmp(jpeg.jump) == 0) {
        jpeg_create_decompress(&jpeg.info);
        jpeg.progress.progress_monitor = countScans;
        jpeg.info.progress = &jpeg.progress;
        jpeg_stdio_src(&jpeg.info, decoding.file);
        jpeg_read_header(&jpeg.info, TRUE);
        const J_COLOR_SPACE space = jpeg.info.jpeg_color_space;
        const bool ink = space == JCS_CMYK || space == JCS_YCCK;
        if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB && !ink) {
            describe(*decoding.problem, "is a JPEG in an unsupported colour space");
        } else if (makeRows(decoding, jpeg.info.image_width, jpeg.info.image_height)) {
            for (int i = 0; i < jpeg.info.num_components; ++i) {
                jpeg.blocks += blocksOf(jpeg.info.comp_info[i]);
            }
            jpeg.info.out_color_space = ink ? JCS_CMYK : JCS_RGB;
            if (ink) jpeg.inkRow = static_cast<uint8_t*>(std::malloc(size_t{decoding.width} * 4u));
            jpeg_start_decompress(&jpeg.info);
            if (jpeg.info.output_components != (ink ? 4 : 3) ||
                jpeg.info.output_width != decoding.width ||
                jpeg.info.output_height != decoding.height || (ink && !jpeg.inkRow)) {
                describe(*decoding.problem, "is a JPEG of an unsupported kind");
            } else {
                bool rowsRead = true;
                while (rowsRead && jpeg.info.output_scanline < jpeg.info.output_height) {
                    uint8_t* rgb = rowAt(decoding, jpeg.info.output_scanline);
                    JSAMPROW row = ink ? jpeg.inkRow : rgb;
                    rowsRead = jpeg_read_scanlines(&jpeg.info, &row, 1) == 1;
                    if (rowsRead && ink) {
                        inkToRgb(jpeg.inkRow, rgb, decoding.width, jpeg.info.saw_Adobe_marker);
                    }
                }
                if (rowsRead) {
                    jpeg_finish_decompress(&jpeg.info);
                    decoding.decoded = true;
                } else {
                    decoding.ended = true;
                }
            }
        }
    }
    jpeg_destroy_decompress(&jpeg.info);
    std::free(jpeg.inkRow);
    return decoding.decoded;
}

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The size a PNG declares, judged before the library reads on: a header
// alone is too large rather than truncated, and no later chunk is read.
bool declaredPngSizeAllowed(const uint8_t* head, size_t length, PictureProblem& problem) {
    if (length < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) return true;
    return sizeAllowed(bigEndian32(head + 16), bigEndian32(head + 20), problem);
}

// True when the first bytes are the signature, or, for a file shorter than
// it, its beginning.
bool startsWith(const uint8_t* head, size_t length, const uint8_t* signature, size_t size) {
    return std::memcmp(head, signature, length < size ? length : size) == 0;
}

}  // namespace

bool readPictureFile(const char* path, RgbPicture& picture, PictureProblem& problem) {
    problem = PictureProblem{};
    // Not blocking: a named pipe must be refused, not waited on.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        describe(problem, "cannot be opened (%s)", std::strerror(errno));
        return false;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        describe(problem, "is not a regular file");
        return false;
    }
    if (status.st_size == 0) {
        close(descriptor);
        describe(problem, "is empty");
        return false;
    }
    FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        close(descriptor);
        describe(problem, "cannot be opened (%s)", std::strerror(errno));
        return false;
    }
    // Enough for a PNG's signature and the size in its header chunk.
    uint8_t head[24] = {};
    const size_t length = std::fread(head, 1, sizeof head, file);
    std::rewind(file);

    Decoding decoding = {file, &problem, 0, 0, nullptr, false, false};
    const bool png = startsWith(head, length, pngSignature, sizeof pngSignature);
    const bool jpeg = startsWith(head, length, jpegSignature, sizeof jpegSignature);
    if (!png && !jpeg) {
        describe(problem, "is neither a PNG nor a JPEG picture");
    } else if (length < (png ? sizeof pngSignature : sizeof jpegSignature)) {
        decoding.ended = true;
    } else if (png) {
        if (declaredPngSizeAllowed(head, length, problem)) decodePng(decoding);
    } else {
        JpegDecoding state = {};
        decodeJpeg(decoding, state);
    }
    std::fclose(file);

    if (decoding.ended) describe(problem, "is truncated");
    const bool usable = decoding.decoded && !decoding.ended;
    if (usable) {
        std::free(picture.rgb);
        picture.width = static_cast<int32_t>(decoding.width);
        picture.height = static_cast<int32_t>(decoding.height);
        picture.rgb = decoding.pixels;
    } else {
        std::free(decoding.pixels);
    }
    return usable;
}
