// The options dialog's pictures: the run decoder on small strips made here, and the
// image lists made from the program's own table, drawn as the dialog's controls draw
// them.
#include "installer/win32/picture_strip.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

using installer::PictureStrip;

namespace {

// The decoded strip as text: one character per pixel ('0' + index), rows separated by
// '|', '.' where nothing was written.
std::string decoded(const PictureStrip& strip, bool* ok) {
  // Each row gets one byte more than the pictures side by side need, so a decoder that wrote past
  // a row's end would leave something other than '.' in that last column.
  int stride = strip.width * strip.count + 1;  // one byte beyond the pictures on each row
  // The fill '.' - '0' wraps to 254 as an unsigned char; adding '0' back below wraps again to '.',
  // so untouched bytes read as '.'.
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * strip.height, '.' - '0');
  *ok = installer::decodePictureStrip(strip, pixels.data(), stride);
  std::string text;
  for (int y = 0; y < strip.height; ++y) {
    if (y) text += '|';
    for (int x = 0; x < stride; ++x) text += static_cast<char>('0' + pixels[y * stride + x]);
  }
  return text;
}

// The cases expect decoding picture by picture and row by row inside each 3-pixel picture: a low
// nibble is a palette index and the high nibble plus one a count, so 0x21 writes "111", 0x12 then
// 0x01 give "221" and 0x1c writes index 12 twice as "<<"; a low nibble of 0xf repeats the previous
// row that many times, so 0x1f copies "<<3" into the next two rows.
TEST(PictureStrip, DecodesRunsClearPixelsAndRepeatedRows) {
  struct Case {
    const char* name;
    std::vector<unsigned char> runs;
    bool ok;
    const char* pixels;  // two pictures of 3 x 3 side by side
  } cases[] = {
      {"runs and a repeated row", {0x21, 0x20, 0x12, 0x01, 0x1c, 0x03, 0x1f}, true,
       "111<<3.|000<<3.|221<<3."},
      {"a run of sixteen never crosses a row", {0xf1}, false, ".......|.......|......."},
      {"a run past the end of its row", {0x11, 0x11}, false, "11.....|.......|......."},
      {"a repeat on the first row", {0x0f}, false, ".......|.......|......."},
      {"a repeat past the bottom", {0x21, 0x2f}, false, "111....|.......|......."},
      {"a code that is neither colour nor repeat", {0x0d}, false, ".......|.......|......."},
      {"runs that end early", {0x21, 0x1f}, false, "111....|111....|111...."},
      {"bytes left after the last picture", {0x21, 0x1f, 0x21, 0x1f, 0x01}, false,
       "111111.|111111.|111111."},
  };
  // Failing cases keep what was written before the bad byte: 0x11 0x11 leaves "11", but 0xf1
  // leaves nothing, so a run that cannot fit is refused before any of its pixels are written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureStrip strip = {3, 3, 2, c.runs.data(), c.runs.size()};
    bool ok = false;
    std::string pixels = decoded(strip, &ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(pixels, c.pixels);
  }
}

TEST(PictureStrip, TheProgramsTablesFillEveryPictureExactly) {
  for (const PictureStrip* strip : {&installer::kFlagPictures, &installer::kMarkPictures}) {
    bool ok = false;
    std::string pixels = decoded(*strip, &ok);
    EXPECT_TRUE(ok);
    // The first '.' must be row 0's padding byte, so row 0 is written in full; ok stands for the
    // rest, since the cases above report false for runs that end early or bytes left over.
    EXPECT_EQ(pixels.find('.'), static_cast<size_t>(strip->width * strip->count));  // padding only
  }
  EXPECT_EQ(installer::kFlagPictures.count, 8);
  EXPECT_EQ(installer::kFlagPictures.width, 50);
  EXPECT_EQ(installer::kFlagPictures.height, 40);
  EXPECT_EQ(installer::kMarkPictures.count, 3);
  EXPECT_EQ(installer::kMarkPictures.width, 20);
  EXPECT_EQ(installer::kMarkPictures.height, 20);
}

// The pixels (0xRRGGBB, rows from the top) of one picture drawn over a background.
std::vector<unsigned> drawnPicture(HIMAGELIST images, int index, COLORREF background) {
  // Fills a 32-bit DIB section of the list's picture size with the background, draws the picture
  // over it and copies the pixels out.
  int width = 0, height = 0;
  ImageList_GetIconSize(images, &width, &height);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so pixel (x, y) is at y * width + x in the returned
  // vector.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all = {0, 0, width, height};
  FillRect(dc, &all, brush);
  // ILD_TRANSPARENT draws through the list's mask, so clear pixels keep the brush's colour.
  ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
  // GDI may batch drawing; flushing puts the fill and the picture into the bits before they are
  // read.
  GdiFlush();
  const unsigned* first = static_cast<const unsigned*>(bits);
  std::vector<unsigned> pixels(first, first + width * height);
  // A 32-bit pixel read as a little-endian unsigned is 0xXXRRGGBB; the mask drops the unused top
  // byte.
  for (unsigned& pixel : pixels) pixel &= 0xFFFFFF;
  // The old object goes back into the DC before the bitmap is deleted, since a bitmap still
  // selected into a DC is not deleted.
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteObject(target);
  DeleteDC(dc);
  return pixels;
}

// The list keeps 256 colours: a drawn colour is the palette's within a small distance.
bool closeToPalette(unsigned drawn, int paletteIndex) {
  const unsigned char* want = installer::kPicturePalette[paletteIndex];  // blue, green, red
  for (int channel = 0; channel < 3; ++channel) {
    // Channel 0 is the low byte, blue, matching the palette's blue, green, red order.
    int got = (drawn >> (8 * channel)) & 0xFF;
    // A drawn 0xC0 against a wanted 0xFF is 0x3F off and fails; 0xD0 is 0x2F off and passes.
    if (abs(got - want[channel]) > 0x30) return false;
  }
  return true;
}

TEST(PictureStrip, ImageListsShowTheColoursAndLetTheBackgroundThroughClearPixels) {
  HIMAGELIST flags = installer::createPictureList(installer::kFlagPictures);
  HIMAGELIST marks = installer::createPictureList(installer::kMarkPictures);
  ASSERT_NE(flags, nullptr);
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(flags), 8);
  EXPECT_EQ(ImageList_GetImageCount(marks), 3);
  enum { kWhite = 1, kRed = 2, kDarkBlue = 3, kGrey = 7, kLightGrey = 8, kDarkGreen = 9, kDarkGrey = 10 };
  struct Probe {
    const char* name;
    HIMAGELIST list;
    int image, x, y;
    int colour;  // palette index, or -1 for a clear pixel
  } probes[] = {
      {"French flag's frame", flags, 1, 0, 20, kGrey},
      {"French flag's blue band", flags, 1, 8, 20, kDarkBlue},
      {"French flag's white band", flags, 1, 25, 20, kWhite},
      {"French flag's red band", flags, 1, 40, 20, kRed},
      {"Japanese flag's disc", flags, 7, 25, 20, kRed},
      {"Japanese flag's field", flags, 7, 5, 5, kWhite},
      {"selected mark's corner", marks, 0, 0, 0, -1},
      {"selected mark's edge", marks, 0, 1, 10, -1},
      {"selected mark's box", marks, 0, 2, 10, kDarkGrey},
      {"selected mark's inside", marks, 0, 4, 4, kWhite},
      {"selected mark's tick", marks, 0, 8, 13, kDarkGreen},
      {"not-selected mark's corner", marks, 1, 19, 19, -1},
      {"not-selected mark's inside", marks, 1, 8, 13, kWhite},
      {"fixed mark's inside", marks, 2, 4, 4, kLightGrey},
      {"fixed mark's tick", marks, 2, 8, 13, kGrey},
  };
  // A clear pixel must equal both backgrounds exactly, so a coloured pixel that happened to match
  // one still fails on the other.
  const COLORREF backgrounds[] = {RGB(1, 2, 3), RGB(0x4D, 0x58, 0xD2)};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    for (COLORREF background : backgrounds) {
      // The row length is 50 for the flags and 20 for the marks, the widths the table test checks.
      int width = p.list == flags ? 50 : 20;
      unsigned drawn = drawnPicture(p.list, p.image, background)[p.y * width + p.x];
      if (p.colour < 0) {
        // COLORREF keeps red in its low byte; this rebuilds the 0xRRGGBB order drawnPicture
        // returns, so RGB(0x4D, 0x58, 0xD2) becomes 0x4D58D2.
        unsigned expected = GetRValue(background) << 16 | GetGValue(background) << 8 | GetBValue(background);
        EXPECT_EQ(drawn, expected);
      } else {
        EXPECT_TRUE(closeToPalette(drawn, p.colour)) << std::hex << drawn;
      }
    }
  }
  ImageList_Destroy(flags);
  ImageList_Destroy(marks);
}

}  // namespace
