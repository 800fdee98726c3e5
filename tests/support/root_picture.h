// A known picture as the X root's background, and the screen read back at
// single points, for checks of what a capture grabbed and a host showed.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/x11/root_painter.h"

using Rgb = std::array<int, 3>;

class RootPicture {
public:
    RootPicture() = default;
    ~RootPicture() {
        if (display) XCloseDisplay(display);
    }
    RootPicture(const RootPicture&) = delete;
    RootPicture& operator=(const RootPicture&) = delete;

    // The connection stays open for the whole test, so the server never
    // resets and drops the picture.
    bool open() {
        if (!display) display = XOpenDisplay(nullptr);
        if (!display) return false;
        const int screen = DefaultScreen(display);
        width = DisplayWidth(display, screen);
        height = DisplayHeight(display, screen);
        return true;
    }

    // Paints colourAt(x, y) at every pixel of the root's background.
    template <typename ColourAt>
    bool paint(ColourAt colourAt) {
        if (!open()) return false;
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3u);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb colour = colourAt(x, y);
                uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3u];
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(colour[c]);
            }
        }
        std::string message;
        return setRootBackground(display, rgb, message);
    }

    // What the screen shows at a root point, windows included.
    Rgb screenAt(int x, int y) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return Rgb{-1, -1, -1};
        const Rgb colour = colourOf(image, 0, 0);
        XDestroyImage(image);
        return colour;
    }

    // How many of the points the screen shows in their colours, all read at
    // one moment; the first that differs is described in firstMiss.
    template <typename Points>
    size_t matching(const Points& points, std::string& firstMiss) {
        if (points.empty()) return 0;
        int left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (const auto& point : points) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
        XImage* image = XGetImage(display, DefaultRootWindow(display), left, top,
                                  static_cast<unsigned>(right - left + 1),
                                  static_cast<unsigned>(bottom - top + 1), AllPlanes, ZPixmap);
        if (!image) return 0;
        size_t alike = 0;
        firstMiss.clear();
        for (const auto& point : points) {
            const Rgb seen = colourOf(image, point.x - left, point.y - top);
            if (seen == point.colour) {
                ++alike;
            } else if (firstMiss.empty()) {
                firstMiss = "at " + std::to_string(point.x) + "," + std::to_string(point.y) + " " +
                            describe(seen) + " instead of " + describe(point.colour);
            }
        }
        XDestroyImage(image);
        return alike;
    }

    // Most of the points, read at one moment, show their colours: a fire
    // that has begun may already burn over a few of them.
    template <typename Points>
    bool showsMostly(const Points& points, std::string& report) {
        const size_t alike = matching(points, report);
        report = std::to_string(alike) + " of " + std::to_string(points.size()) + " alike, first miss " + report;
        return alike * 5 >= points.size() * 4;
    }

    static unsigned long pixelValue(Visual* visual, const Rgb& colour) {
        return place(colour[0], visual->red_mask) | place(colour[1], visual->green_mask) |
               place(colour[2], visual->blue_mask);
    }

    Display* display = nullptr;
    int width = 0;
    int height = 0;

private:
    static int shiftOf(unsigned long mask) {
        int shift = 0;
        while (mask && !((mask >> shift) & 1ul)) ++shift;
        return shift;
    }
    static unsigned long place(int value, unsigned long mask) {
        const int shift = shiftOf(mask);
        return ((static_cast<unsigned long>(value) * (mask >> shift) / 255ul) << shift) & mask;
    }
    static Rgb colourOf(XImage* image, int x, int y) {
        const unsigned long pixel = XGetPixel(image, x, y);
        return Rgb{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                   channel(pixel, image->blue_mask)};
    }
    static std::string describe(const Rgb& colour) {
        return "(" + std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
               std::to_string(colour[2]) + ")";
    }
    static int channel(unsigned long pixel, unsigned long mask) {
        const int shift = shiftOf(mask);
        const unsigned long span = mask >> shift;
        return span ? static_cast<int>(((pixel & mask) >> shift) * 255ul / span) : 0;
    }
};

// A point of the screen and the colour it should show.
struct ScreenPoint {
    int x;
    int y;
    Rgb colour;
};

// Square blocks, each of its own colour, so that any part of the picture
// tells where on the root it came from.
struct BlockPicture {
    int side;
    Rgb operator()(int x, int y) const {
        const int column = x / side;
        const int row = y / side;
        return Rgb{(40 + column * 37) % 256, (60 + row * 53) % 256, (90 + (column + row) * 29) % 256};
    }

    // Calls visit(x, y) at the centre of every whole block that lies inside
    // the rectangle.
    template <typename Visit>
    void forEachCentre(int left, int top, int width, int height, Visit visit) const {
        for (int row = (top + side - 1) / side; (row + 1) * side <= top + height; ++row) {
            for (int column = (left + side - 1) / side; (column + 1) * side <= left + width; ++column) {
                visit(column * side + side / 2, row * side + side / 2);
            }
        }
    }
};
