// The up and down buttons of the feature list, drawn by the window itself: a font's
// arrow characters would depend on a font that not every system has.
#pragma once
#include <windows.h>

namespace builder {

// Draws an owner-drawn button as a push button with a filled triangle pointing up or
// down: grey when the button is disabled, moved by a pixel while it is pressed.
void drawArrowButton(const DRAWITEMSTRUCT& draw, bool up);

}  // namespace builder
