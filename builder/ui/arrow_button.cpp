/*
 * Paints owner-drawn arrow buttons. It draws a push-button frame, then a triangle sized from the
 * box's smaller side, moved a pixel while pressed and embossed when disabled, then the focus
 * frame.
 */
#include "arrow_button.h"

namespace builder {

namespace {

void fillTriangle(HDC dc, const POINT (&corners)[3], int colourIndex) {
  // The system colour brush is owned by the system and not deleted. The pen is created here and
  // deleted after it is deselected.
  HBRUSH brush = GetSysColorBrush(colourIndex);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, corners, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
}

}  // namespace

void drawArrowButton(const DRAWITEMSTRUCT& draw, bool up) {
  RECT box = draw.rcItem;
  const bool pressed = (draw.itemState & ODS_SELECTED) != 0;
  const bool disabled = (draw.itemState & ODS_DISABLED) != 0;
  DrawFrameControl(draw.hDC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

  const int width = box.right - box.left, height = box.bottom - box.top;
  // For a 20 by 16 box, half is 4, so the base is 8 wide and the triangle 4 high. The minimum of 2
  // keeps tiny buttons readable.
  int half = (width < height ? width : height) / 4;  // half the triangle's base
  if (half < 2) half = 2;
  const int shift = pressed ? 1 : 0;
  const int centreX = box.left + width / 2 + shift, centreY = box.top + height / 2 + shift;
  // Pointing up with centreY 8 and half 4, the tip sits at 5 and the base at 9, so the triangle
  // sits about the centre.
  const int tip = up ? centreY - half / 2 - 1 : centreY + half / 2 + 1;
  const int base = up ? tip + half : tip - half;
  const POINT corners[3] = {{centreX, tip}, {centreX - half, base}, {centreX + half, base}};
  if (disabled) {
    // The embossed grey of a disabled control: a light copy under the grey one.
    const POINT light[3] = {{corners[0].x + 1, corners[0].y + 1},
                            {corners[1].x + 1, corners[1].y + 1},
                            {corners[2].x + 1, corners[2].y + 1}};
    fillTriangle(draw.hDC, light, COLOR_3DHILIGHT);
    fillTriangle(draw.hDC, corners, COLOR_GRAYTEXT);
  } else {
    fillTriangle(draw.hDC, corners, COLOR_BTNTEXT);
  }
  if (draw.itemState & ODS_FOCUS) {
    RECT focus = box;
    // The 3-pixel inset keeps the dotted focus frame inside the button's edge.
    InflateRect(&focus, -3, -3);
    DrawFocusRect(draw.hDC, &focus);
  }
}

}  // namespace builder
