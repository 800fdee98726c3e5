// The settings dialog on the GTK stand-in as drawn: the banner pixel for
// pixel against the module's bitmap, and a picture of the whole dialog.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gtk/dialog/dialog_hooks.h"
#include "settings/dialog_template.h"
#include "tests/settings/settings_dialog_fixture.h"
#include "tests/support/gtk_dialog_driver.h"

namespace {

using dialogtest::SettingsDialog;
using dialogtest::openSettingsDialog;

// The bitmap file as the generator wrote it: blue, green, red rows,
// bottom-up, each padded to four bytes. Pixels come out as 0xRRGGBB, top row
// first; empty when the file is not the 24-bit kind.
std::vector<uint32_t> readBitmapFile(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    auto field = [&](size_t at, int count) {
        uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
        return value;
    };
    if (bytes.size() < 54 || field(28, 2) != 24) return {};
    width = static_cast<int>(field(18, 4));
    height = static_cast<int>(field(22, 4));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        const size_t row = field(10, 4) + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t at = row + static_cast<size_t>(x) * 3;
            pixels.push_back(uint32_t{bytes.at(at + 2)} << 16 | uint32_t{bytes.at(at + 1)} << 8 |
                             bytes.at(at));
        }
    }
    return pixels;
}

struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
};

// Draws the banner control's picture on its own, as the dialog shows it.
void drawBannerControl(HWND dialog, void* context) {
    ShownPicture& shown = *static_cast<ShownPicture*>(context);
    GtkWidget* box = dialogControlWidget(dialog, bannerId);
    GtkWidget* picture = box ? gtk_bin_get_child(GTK_BIN(box)) : nullptr;
    if (picture) {
        while (!gtk_widget_get_mapped(picture)) gtk_main_iteration();
        shown.width = gtk_widget_get_allocated_width(picture);
        shown.height = gtk_widget_get_allocated_height(picture);
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown.width, shown.height);
        cairo_t* cr = cairo_create(surface);
        gtk_widget_draw(picture, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int pitch = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < shown.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(pitch) * y);
            for (int x = 0; x < shown.width; ++x) shown.pixels.push_back(row[x] & 0xffffffu);
        }
        cairo_surface_destroy(surface);
    }
    EndDialog(dialog, IDCANCEL);
}

// The banner is bitmap 107, the one the Windows module carries, pixel for
// pixel at its own size.
TEST_F(SettingsDialog, BannerShowsTheModulesBitmapAtItsOwnSize) {
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> drawn =
        readBitmapFile(PYRELUME_RESOURCE_DIR "/banner.bmp", width, height);
    ASSERT_EQ(width, 270);
    ASSERT_EQ(height, 300);
    ShownPicture shown;
    dialogWhenShown(drawBannerControl, &shown);
    ASSERT_EQ(openSettingsDialog(), IDCANCEL);
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    EXPECT_EQ(shown.pixels, drawn);
}

struct Picture {
    std::string path;
    bool written;
    int width;
    int height;
};

void takePicture(HWND dialog, void* context) {
    Picture& picture = *static_cast<Picture*>(context);
    picture.written = writeDialogPicture(dialog, picture.path);
    GtkWidget* window = dialogWindowWidget(dialog);
    picture.width = gtk_widget_get_allocated_width(window);
    picture.height = gtk_widget_get_allocated_height(window);
    EndDialog(dialog, IDCANCEL);
}

// The dialog as GTK draws it, for a person to look at beside the Windows one.
TEST_F(SettingsDialog, PictureOfTheDialogAsDrawn) {
    Picture picture = {PYRELUME_PICTURE_DIR "/dialog_linux.png", false, 0, 0};
    std::remove(picture.path.c_str());
    dialogWhenShown(takePicture, &picture);
    ASSERT_EQ(openSettingsDialog(), IDCANCEL);
    EXPECT_TRUE(picture.written);
    struct stat file;
    EXPECT_EQ(stat(picture.path.c_str(), &file), 0);
    // 383 x 201 dialog units: at least the banner's 270 x 300 pixels fit.
    EXPECT_GT(picture.width, 383);
    EXPECT_GT(picture.height, 300);
    std::printf("dialog picture: %s (%d x %d)\n", picture.path.c_str(), picture.width,
                picture.height);
}

}  // namespace
