/*
 * Turns the run-length picture strips from the included table into image lists. decodePictureStrip
 * walks the runs picture by picture and row by row, writing one palette index per pixel into a
 * buffer that holds the whole strip. createPictureList sizes that buffer, describes it as a
 * top-down 8-bit bitmap with a 16-colour palette, and decodes into it. It then adds the bitmap to
 * a new image list, with the clear colour as the mask key.
 */
#include "installer/win32/picture_strip.h"

#include <stdlib.h>
#include <string.h>

namespace installer {

#include "installer/res/pictures.inc"

bool decodePictureStrip(const PictureStrip& strip, unsigned char* pixels, int stride) {
  const unsigned char* run = strip.runs;
  const unsigned char* end = strip.runs + strip.length;
  for (int picture = 0; picture < strip.count; ++picture) {
    // Pictures sit side by side, so picture n starts at column n * width of each row.
    unsigned char* origin = pixels + picture * strip.width;
    for (int y = 0; y < strip.height;) {
      if (run == end) return false;
      // The high nibble holds count - 1 and the low nibble the code. For example, byte 0x2F
      // repeats the row above three times, and byte 0x41 paints five pixels of colour 1.
      int count = (*run >> 4) + 1;
      if ((*run & 15) == kRepeatRow) {
        ++run;
        // A repeat is rejected on a picture's first row or when it would run past the picture's
        // bottom.
        if (y == 0 || count > strip.height - y) return false;
        for (; count > 0; --count, ++y) memcpy(origin + y * stride, origin + (y - 1) * stride, strip.width);
        continue;
      }
      unsigned char* row = origin + y * stride;
      for (int x = 0; x < strip.width; x += count) {
        if (run == end) return false;
        count = (*run >> 4) + 1;
        int colour = *run++ & 15;
        // Codes 13 to 15 inside a row, or a run past the row's end, reject the strip; every row
        // must end exactly at width.
        if (colour > kClearColour || count > strip.width - x) return false;
        memset(row + x, colour, count);
      }
      ++y;
    }
  }
  // Leftover bytes after the last picture also count as failure.
  return run == end;
}

HIMAGELIST createPictureList(const PictureStrip& strip) {
  HIMAGELIST list = ImageList_Create(strip.width, strip.height, ILC_COLOR8 | ILC_MASK, strip.count, 0);
  int width = strip.width * strip.count;
  // For example, three 16-pixel pictures give a width and stride of 48, while five 18-pixel
  // pictures give 90 rounded up to 92.
  int stride = (width + 3) & ~3;  // rows of a bitmap end on a four-byte boundary
  unsigned char* pixels = static_cast<unsigned char*>(calloc(stride, strip.height));
  struct {
    BITMAPINFOHEADER header;
    unsigned char colours[16][4];
  } info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -strip.height;  // rows from the top
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biClrUsed = 16;
  memcpy(info.colours, kPicturePalette, sizeof info.colours);
  // On any failure here, the list created above is still returned, holding no pictures.
  if (list && pixels && decodePictureStrip(strip, pixels, stride)) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.header, CBM_INIT, pixels,
                                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The palette stores blue, green, red, so RGB takes its bytes in reverse.
    const unsigned char* key = kPicturePalette[kClearColour];
    // The list makes the mask from the key colour and blackens those pixels itself.
    if (bitmap) ImageList_AddMasked(list, bitmap, RGB(key[2], key[1], key[0]));
    if (bitmap) DeleteObject(bitmap);
  }
  free(pixels);
  return list;
}

}  // namespace installer
