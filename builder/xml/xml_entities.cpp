// The entity table and the conversions between characters and entity references.
#include <cstring>

#include "xml_text.h"

namespace builder {

// Table order is lookup order both ways: decoding tries "&amp;" first, and encoding takes the
// first row whose character matches.
const XmlEntity kXmlEntities[5] = {
    {'&', "&amp;", 5}, {'"', "&quot;", 6}, {'\'', "&apos;", 6}, {'<', "&lt;", 4}, {'>', "&gt;", 4},
};

namespace xml_text {

namespace {

// A row's usable reference length: a caller's table cannot make us read past its field.
size_t referenceLength(const XmlEntity& row) {
  // A length of zero or less disables the row, and a length above 10 is cut to 10, the size of the
  // reference field.
  if (row.length <= 0) return 0;
  return row.length < static_cast<int>(sizeof row.reference) ? static_cast<size_t>(row.length)
                                                             : sizeof row.reference;
}

}  // namespace

std::string decodeEntities(const std::string& text, const XmlEntity* table, int count) {
  if (!table || count <= 0) return text;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    // The decoded output is never scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
    for (int r = 0; r < count && !matched; ++r) {
      size_t length = referenceLength(table[r]);
      if (length && text.size() - i >= length &&
          std::memcmp(text.data() + i, table[r].reference, length) == 0) {
        out += table[r].character;
        i += length;
        matched = true;
      }
    }
    // A byte that starts no reference, such as a lone "&", is copied as it is.
    if (!matched) out += text[i++];
  }
  return out;
}

std::string encodeEntities(const std::string& text, const XmlEntity* table, int count) {
  if (!table || count <= 0) return text;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const XmlEntity* row = nullptr;
    for (int r = 0; r < count && !row; ++r)
      if (table[r].character == c && referenceLength(table[r])) row = &table[r];
    if (row)
      out.append(row->reference, referenceLength(*row));
    else
      out += c;
  }
  return out;
}

}  // namespace xml_text

}  // namespace builder
