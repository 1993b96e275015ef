// libFuzzer target for the Package readers the installer runs on bytes that came over
// the network or from the end of an executable: the header line, the file list lines,
// the text areas of an image, and the appended directory with its trailer (read from a
// scratch file, as the installer reads its own executable).
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_format.h"

using namespace package;

namespace {

void require(bool condition) {
  if (!condition) abort();
}

std::string scratchPath() {
  char temp[platform::kMaxPath];
  require(platform::temporaryDirectory(temp, sizeof temp) == 0);
  return std::string(temp) + "veld-package-fuzz-" + std::to_string(getpid()) + ".exe";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly sized, so that AddressSanitizer sees any read past the end.
  std::vector<char> text(data, data + size);
  const char* bytes = text.data();

  Header header;
  if (readHeader(bytes, size, &header) == 0) require(header.product.data >= bytes && header.product.size <= size);

  LineReader lines(bytes, size);
  Slice line;
  while (lines.next(&line)) {
    require(line.data >= bytes && line.data + line.size <= bytes + size);
    FeatureLine feature;
    FileLine file;
    FileSetLine fileSet;
    switch (lineKind(line)) {
      case kFeatureLine: readFeatureLine(line, &feature); break;
      case kFileSetLine: readFileSetLine(line, &fileSet); break;
      case kFileLine:
        if (readFileLine(line, &file)) require(file.argumentAtUninstall.data + file.argumentAtUninstall.size <= line.data + line.size);
        break;
    }
  }

  std::vector<uint8_t> image(data, data + size);
  const int64_t area = findTextArea(image.data(), image.size(), kWebPathMarker);
  if (fillTextArea(image.data(), image.size(), kWebPathMarker, "/pub/")) {
    char out[kTextAreaSize];
    readTextArea(image.data(), image.size(), static_cast<size_t>(area), out, sizeof out);
  }
  // The installer's own reading of an area: an area of any bytes, cut or padded.
  std::vector<char> ownArea(kTextAreaSize, '\0');
  std::copy(data, data + std::min(size, kTextAreaSize), ownArea.begin());
  char areaText[kTextAreaSize];
  readAreaText(kWebAddressArea, ownArea.data(), areaText);
  require(strlen(areaText) < kTextAreaSize);

  static const std::string path = scratchPath();
  platform::File* file = nullptr;
  require(platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareAll, &file) == 0);
  require(platform::fileWrite(file, data, size) == 0);
  platform::fileClose(file);
  require(platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file) == 0);
  bool found = false;
  DirectoryEntry* entries = nullptr;
  const int count = readPackageDirectory(file, &found, &entries);
  platform::fileClose(file);
  for (int i = 0; i < count; ++i) {
    require(memchr(entries[i].name, 0, sizeof entries[i].name) != nullptr);
    findPackagedFile(entries, count, "instinfo.txt");
  }
  free(entries);
  return 0;
}
