// The installer image: its two text areas as the builder finds them in the shipped
// file, the texts the program reads back from them after the build's own fill, and the
// size budget.
#include <gtest/gtest.h>

#include <string>

#include "builder/packaging/package_build.h"
#include "package/package_format.h"
#include "programs_support.h"
#include "resource.h"
#include "strings/installer_texts.h"

namespace programs_test {
namespace {

const std::string kVeldsetup = windowsPath(VELD_VELDSETUP_EXE);
const char kAddressMarker[] = "***VELDSETUP-WEBADDR***";
const char kPathMarker[] = "***VELDSETUP-WEBPATH***";
constexpr size_t kMarkerLength = 23;
constexpr size_t kAreaSize = 4096;

size_t countOf(const std::string& bytes, const char* marker) {
  size_t count = 0;
  for (size_t at = bytes.find(marker, 0, kMarkerLength); at != std::string::npos;
       at = bytes.find(marker, at + 1, kMarkerLength)) {
    ++count;
  }
  return count;
}

TEST(InstallerImage, HoldsEachMarkerOnceFollowedByZerosToTheEndOfItsArea) {
  std::string image;
  ASSERT_TRUE(readFile(kVeldsetup, &image));
  for (const char* marker : {kAddressMarker, kPathMarker}) {
    SCOPED_TRACE(marker);
    EXPECT_EQ(1u, countOf(image, marker));
    size_t at = image.find(marker, 0, kMarkerLength);
    ASSERT_NE(std::string::npos, at);
    ASSERT_LE(at + kAreaSize, image.size());
    EXPECT_EQ(std::string(kAreaSize - kMarkerLength, '\0'),
              image.substr(at + kMarkerLength, kAreaSize - kMarkerLength));
  }
}

TEST(InstallerImage, StaysWithinTheSizeBudget) {
  std::string image;
  ASSERT_TRUE(readFile(kVeldsetup, &image));
  EXPECT_LT(image.size(), 122880u);
}

TEST(WebAreas, ReadBackWhatTheBuilderLeft) {
  const package::TextArea kWebAddress = package::kWebAddressArea;
  const package::TextArea kWebPath = package::kWebPathArea;
  const std::string longest(kAreaSize, 'x');
  struct Case {
    const char* name;
    package::TextArea which;
    std::string area;
    std::string expected;
  } cases[] = {
      {"unwritten address", kWebAddress, kAddressMarker, ""},
      {"unwritten path", kWebPath, kPathMarker, ""},
      {"short text over the marker", kWebAddress, std::string("example.com\0SETUP-WEBADDR***", 28),
       "example.com"},
      {"path over its marker", kWebPath, std::string("/pub/\0LDSETUP-WEBPATH***", 24), "/pub/"},
      {"empty text", kWebPath, std::string("\0**VELDSETUP-WEBPATH***", 23), ""},
      {"marker of the other area", kWebAddress, kPathMarker, kPathMarker},
      {"text that only begins like a marker", kWebPath, "***VELDSETUP-WEBPAT", "***VELDSETUP-WEBPAT"},
      {"no zero in the whole area", kWebPath, longest, longest.substr(0, kAreaSize - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string area = c.area;
    area.resize(kAreaSize, '\0');
    char out[package::kTextAreaSize];
    package::readAreaText(c.which, area.data(), out);
    EXPECT_EQ(c.expected, std::string(out));
  }
}

// 24-bit bottom-up BMP of the window as it is on the screen, for a person to look at.
void saveWindowPicture(HWND window, const std::string& path) {
  RECT rect;
  GetWindowRect(window, &rect);
  LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    DWORD imageSize = ((width * 3 + 3) & ~3) * height;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4d42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + imageSize;
    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    file.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    file.append(static_cast<const char*>(bits), imageSize);
    writeFile(path, file);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

struct WindowRun {
  bool shown = false;
  std::string addressLabel;
  std::string pathLabel;
  std::string address;
  std::string path;
  bool ended = false;
  DWORD exitCode = 1;
};

std::string controlText(HWND dialog, int control) {
  char text[2 * package::kTextAreaSize] = "(none)";
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

// Starts the program, reads the two statics of its "VeldSetup" window, optionally saves
// a picture of it, and closes it with WM_CLOSE.
WindowRun showAndClose(const std::string& program, const std::string& picture) {
  WindowRun run;
  PROCESS_INFORMATION process;
  if (!startProgram(program, &process)) return run;
  HWND window = nullptr;
  for (int tries = 0; window == nullptr && tries < 300; ++tries) {
    for (HWND found = FindWindowA("#32770", "VeldSetup"); found != nullptr;
         found = FindWindowExA(nullptr, found, "#32770", "VeldSetup")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner == process.dwProcessId && IsWindowVisible(found)) window = found;
    }
    if (window == nullptr) Sleep(50);
  }
  if (window != nullptr) {
    run.shown = true;
    run.addressLabel = controlText(window, IDT_WEB_ADDRESS_LABEL);
    run.pathLabel = controlText(window, IDT_WEB_PATH_LABEL);
    run.address = controlText(window, IDT_WEB_ADDRESS);
    run.path = controlText(window, IDT_WEB_PATH);
    if (!picture.empty()) {
      Sleep(500);  // let it paint
      saveWindowPicture(window, picture);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  run.ended = finishProgram(process, 10000, &run.exitCode);
  return run;
}

// The written image's window is also saved as veldsetup-window.bmp in the working folder.
TEST(InstallerWindow, ShowsTheTextsWrittenIntoItsImage) {
  std::string shipped;
  ASSERT_TRUE(readFile(kVeldsetup, &shipped));
  const std::string longestPath = "/" + std::string(4092, 'p') + "/";
  struct Case {
    const char* name;
    bool write;
    std::string address;
    std::string path;
    const char* picture;
  } cases[] = {
      {"unwritten image", false, "", "", ""},
      {"written image", true, "example.com", "/pub/", "veldsetup-window.bmp"},
      {"longest path", true, "example.com", longestPath, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = shipped;
    if (c.write) {
      builder::fillInstallerTextAreas(image, c.address, c.path);
      ASSERT_EQ(0u, countOf(image, kAddressMarker) + countOf(image, kPathMarker)) << "an area left unwritten";
    }
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder / "veldsetup.exe", image));

    WindowRun run = showAndClose(folder / "veldsetup.exe", c.picture);
    ASSERT_TRUE(run.shown) << "no VeldSetup window";
    // The labels come from the installer's string table, in the user's language.
    EXPECT_EQ(texts::installerText(kInstallerTextWebAddress), run.addressLabel);
    EXPECT_EQ(texts::installerText(kInstallerTextWebPath), run.pathLabel);
    EXPECT_EQ(c.address, run.address);
    EXPECT_EQ(c.path, run.path);
    ASSERT_TRUE(run.ended) << "WM_CLOSE did not end it";
    EXPECT_EQ(0u, run.exitCode);
  }
}

}  // namespace
}  // namespace programs_test
