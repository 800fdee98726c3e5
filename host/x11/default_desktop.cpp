/*
 * Paints a made-up desktop picture in plain arithmetic, with no window system or image file, so
 * the same size gives the same bytes. One Canvas holds the pixels and is handed to each drawing
 * helper in turn. Helpers paint over what is there, so the call order is the stacking order:
 * backdrop first, task bar last. Most sizes scale with the canvas, and whatever falls outside it
 * is clipped. The finished buffer is moved out to the caller.
 */
#include "host/x11/default_desktop.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    int red, green, blue;
};

// Three bytes per pixel in red, green, blue order, rows from the top with no padding between them.
// The buffer never changes size, so the index arithmetic depends on width and height staying
// constant.
class Canvas {
public:
    // Widening to size_t before multiplying keeps a large canvas from overflowing int. A negative
    // size would wrap to a huge one, so drawDefaultDesktop turns those away first.
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3u, 0) {}

    void put(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3u];
        p[0] = clampByte(c.red);
        p[1] = clampByte(c.green);
        p[2] = clampByte(c.blue);
    }

    // Clipping is left to put, and a zero or negative w or h draws nothing; callers rely on both
    // when a small canvas shrinks their insets below zero.
    void fill(int x, int y, int w, int h, Colour c) {
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) put(column, row, c);
        }
    }

    // Darkens what is already there, for shadows.
    void shade(int x, int y, int w, int h, int percent) {
        // Clips here because it bypasses put. The percentage is the brightness kept: 200 at 55
        // becomes 110.
        for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
            for (int column = std::max(x, 0); column < std::min(x + w, width); ++column) {
                uint8_t* p = &pixels[(static_cast<size_t>(row) * width + column) * 3u];
                for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * percent / 100);
            }
        }
    }

    const int width;
    const int height;
    std::vector<uint8_t> pixels;

private:
    static uint8_t clampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
};

// Goes from a at t = 0 to b at t = 1, dropping the fraction: mix(24, 128, 0.5) is 76.
int mix(int a, int b, double t) { return static_cast<int>(a + (b - a) * t); }

// Night-blue to violet, with a glow in the upper right and rolling hills.
void drawBackdrop(Canvas& canvas) {
    const double glowX = canvas.width * 0.78;
    const double glowY = canvas.height * 0.2;
    const double glowRadius = canvas.height * 0.35;
    for (int y = 0; y < canvas.height; ++y) {
        const double t = static_cast<double>(y) / canvas.height;
        for (int x = 0; x < canvas.width; ++x) {
            Colour c = {mix(24, 128, t), mix(56, 72, t), mix(112, 150, t)};
            const double distance = std::hypot(x - glowX, y - glowY) / glowRadius;
            if (distance < 1.0) {
                // Squaring makes the glow fade softly towards its rim. At the centre it is 1, so
                // the colour moves 70 percent of the way to the warm tone.
                const double glow = (1.0 - distance) * (1.0 - distance);
                c = {mix(c.red, 255, glow * 0.7), mix(c.green, 210, glow * 0.7),
                     mix(c.blue, 150, glow * 0.7)};
            }
            // One and a half sine waves across the width, with the edge between 0.66 and 0.78 of
            // the height. y grows downwards, so a larger y is inside the hill.
            const double hill = canvas.height * (0.72 + 0.06 * std::sin(x * 6.2831 / canvas.width * 1.5));
            if (y > hill) c = {mix(c.red, 20, 0.55), mix(c.green, 70, 0.55), mix(c.blue, 80, 0.55)};
            canvas.put(x, y, c);
        }
    }
}

void drawWindowFrame(Canvas& canvas, int x, int y, int w, int h, Colour title, Colour body) {
    const int bar = std::max(12, canvas.height / 28);
    // The shadow must come first: the frame then covers all of it but a strip along the right and
    // bottom.
    canvas.shade(x + 8, y + 8, w, h, 55);
    canvas.fill(x - 1, y - 1, w + 2, h + 2, {20, 20, 28});
    canvas.fill(x, y, w, bar, title);
    canvas.fill(x, y + bar, w, h - bar, body);
    const int button = bar - 8;
    const Colour buttons[3] = {{235, 90, 80}, {240, 190, 70}, {90, 200, 110}};
    for (int i = 0; i < 3; ++i) {
        // Counts from the right edge, so the first colour ends up rightmost.
        canvas.fill(x + w - (i + 1) * (button + 6), y + 4, button, button, buttons[i]);
    }
    canvas.fill(x + 10, y + bar / 2 - 2, w / 4, 4, {240, 240, 245});
}

void drawTextLines(Canvas& canvas, int x, int y, int w, int h) {
    int line = 0;
    for (int row = y + 14; row + 8 < y + h; row += 18, ++line) {
        // Varies the lengths without randomness, between 55 and 94 percent of w: the first lines
        // get 55, 92, 89 and 86.
        const int length = w * (55 + (line * 37) % 40) / 100;
        canvas.fill(x + 14, row, length, 7, line % 5 == 0 ? Colour{60, 90, 170} : Colour{90, 90, 96});
    }
}

void drawPhoto(Canvas& canvas, int x, int y, int w, int h) {
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const double t = static_cast<double>(row) / h;
            // The horizon waves between half and 0.7 of the photo's height.
            const bool land = row > h * (0.6 + 0.1 * std::sin(column * 0.05));
            canvas.put(x + column, y + row,
                       land ? Colour{mix(70, 30, t), mix(140, 90, t), 60}
                            : Colour{mix(110, 250, t), mix(170, 200, t), mix(240, 160, t)});
        }
    }
}

void drawIcons(Canvas& canvas) {
    const int size = std::max(16, canvas.height / 16);
    const Colour colours[5] = {{230, 200, 80}, {90, 160, 230}, {220, 110, 90}, {120, 200, 120},
                               {200, 200, 210}};
    for (int i = 0; i < 5; ++i) {
        const int x = size / 2;
        // Icons stand two sizes apart; on a very low canvas the last ones fall below the edge and
        // are clipped.
        const int y = size / 2 + i * size * 2;
        canvas.fill(x, y, size, size, colours[i]);
        canvas.fill(x + 4, y + 4, size - 8, size / 4, {255, 255, 255});
        canvas.fill(x - 4, y + size + 6, size + 8, 6, {235, 235, 240});
    }
}

void drawTaskBar(Canvas& canvas) {
    const int bar = std::max(16, canvas.height / 20);
    const int top = canvas.height - bar;
    canvas.fill(0, top, canvas.width, bar, {30, 32, 40});
    canvas.fill(0, top, canvas.width, 2, {70, 74, 90});
    canvas.fill(6, top + 5, bar * 2, bar - 10, {60, 130, 200});
    for (int i = 0; i < 4; ++i) {
        canvas.fill(bar * 3 + i * bar * 4, top + 6, bar * 4 - 10, bar - 12, {70, 74, 90});
    }
    canvas.fill(canvas.width - bar * 3, top + 8, bar * 3 - 10, bar - 16, {200, 200, 210});
}

}  // namespace

std::vector<uint8_t> drawDefaultDesktop(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Canvas canvas(width, height);
    drawBackdrop(canvas);
    drawIcons(canvas);

    // Must match the title bar height in drawWindowFrame, or the contents would overlap the bar or
    // leave a gap.
    const int bar = std::max(12, height / 28);
    const int ex = width * 22 / 100, ey = height * 10 / 100;
    const int ew = width * 42 / 100, eh = height * 50 / 100;
    drawWindowFrame(canvas, ex, ey, ew, eh, {50, 100, 190}, {246, 246, 240});
    drawTextLines(canvas, ex, ey + bar, ew, eh - bar);

    const int vx = width * 54 / 100, vy = height * 30 / 100;
    const int vw = width * 38 / 100, vh = height * 42 / 100;
    drawWindowFrame(canvas, vx, vy, vw, vh, {60, 140, 90}, {40, 40, 48});
    drawPhoto(canvas, vx + 16, vy + bar + 16, vw - 32, vh - bar - 32);

    const int dx = width * 30 / 100, dy = height * 64 / 100;
    const int dw = width * 24 / 100, dh = height * 18 / 100;
    drawWindowFrame(canvas, dx, dy, dw, dh, {210, 120, 40}, {222, 222, 226});
    drawTextLines(canvas, dx, dy + bar, dw * 3 / 4, dh / 2);
    canvas.fill(dx + dw - 150, dy + dh - 34, 64, 22, {60, 130, 200});
    canvas.fill(dx + dw - 76, dy + dh - 34, 64, 22, {180, 180, 188});

    drawTaskBar(canvas);
    // A member is not moved implicitly on return, so without std::move the whole buffer would be
    // copied.
    return std::move(canvas.pixels);
}
