// The installer image's two text areas. Each is 4096 zero-filled bytes in the program's
// initialized data, beginning with a marker: "***VELDSETUP-WEBADDR***" for the web
// address (host name of the HTTP server), "***VELDSETUP-WEBPATH***" for the web path
// (prefix of every object name on it). The builder finds each marker in the file and
// writes its text over the area, zero-terminated, at most 4094 characters.
//
// The markers exist once in the program, as the areas' initial bytes: no other code may
// spell them, or the builder would find and patch that copy instead.
#pragma once
#include <stddef.h>

namespace installer {

constexpr size_t kWebAreaSize = 4096;

enum WebArea { kWebAddress, kWebPath };

// The text an area holds, copied into `out` and always zero-terminated: the bytes up to
// the first zero, at most kWebAreaSize - 1 of them even when the area holds no zero;
// empty while the area still begins with its marker (an image the builder has not
// written).
void readWebArea(WebArea which, const volatile char* area, char (&out)[kWebAreaSize]);

// The web address and the web path of this program's own image, as the builder left
// them. Safe from any thread.
void webAddress(char (&out)[kWebAreaSize]);
void webPath(char (&out)[kWebAreaSize]);

}  // namespace installer
