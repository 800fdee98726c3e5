// The host's font: one value per glyph cell, for the character codes 32 to
// 127 in order. The glyph strip among the module's resources has the same cells.
#pragma once

constexpr int fontFirstCode = 32;
constexpr int fontValueCount = 96;
