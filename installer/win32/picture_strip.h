// The options dialog's pictures, kept in the program as runs of palette colours (a few
// hundred bytes where icons took 14 KB) and turned into image lists when the dialog
// opens. scripts/make_pictures.py draws them and writes the table.
#pragma once
#include <windows.h>

#include <commctrl.h>
#include <stddef.h>

namespace installer {

// Pictures of one size side by side. Each is given row by row from the top; a byte is
// (count - 1) * 16 + code: a palette colour (code 0 to 11) or a clear pixel
// (kClearColour) for count pixels within the row, or at the start of a row
// (kRepeatRow) count copies of the row above.
struct PictureStrip {
  int width;
  int height;
  int count;
  const unsigned char* runs;
  size_t length;
};

constexpr int kClearColour = 12;
constexpr int kRepeatRow = 15;

extern const unsigned char kPicturePalette[16][4];  // blue, green, red, 0
extern const PictureStrip kFlagPictures;  // one per offered language, in the language box's order
extern const PictureStrip kMarkPictures;  // selected, not selected, fixed

// Writes the strip's palette indices, one byte per pixel and `stride` bytes per row
// from the top, into `pixels` (width * count columns, height rows). False when the runs
// do not fill every picture exactly; nothing is written outside the pictures.
bool decodePictureStrip(const PictureStrip& strip, unsigned char* pixels, int stride);

// An image list holding the strip's pictures, clear pixels masked; null on failure.
HIMAGELIST createPictureList(const PictureStrip& strip);

}  // namespace installer
