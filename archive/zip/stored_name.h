// How an entry's ANSI name is stored, and read back. A name goes into the OEM code
// page when that page gives it back whole (the archive bytes are then those of every
// earlier archive); a name the OEM page cannot give back (the euro sign, typographic
// quotes: no character or only a best fit) is stored in UTF-8 with flag bit 11, which
// this system's unzip engine and other tools read back whole. With ansiNames
// (wZipSubOptions bit 11) the ANSI bytes are stored as they are.
#pragma once
#include <stdint.h>

#include <string>

namespace zipengine {

struct StoredName {
  std::string bytes;
  uint16_t flags = 0;  // general purpose flags the name needs: bit 11 or none
};

StoredName storedNameOf(const std::string& ansiName, bool ansiNames);

// The ANSI name of a stored name with the entry's flags: UTF-8 when bit 11 is set,
// otherwise OEM unless ansiNames.
std::string ansiNameOf(const std::string& stored, uint16_t flags, bool ansiNames);

}  // namespace zipengine
