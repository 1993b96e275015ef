// Helpers of the XML tests: a one-line description of a tree, and a parse from an
// exactly-sized heap copy of the text (so that AddressSanitizer sees any overread).
#pragma once
#include <memory>
#include <string>

#include "builder/xml/xml.h"

namespace builder {

// name[attr=value,...]"text"{child,...}; the parts in brackets only when not empty.
std::string describe(const XmlNode& node);

struct Parsed {
  static constexpr long kFailed = -1;
  std::unique_ptr<XmlNode> root{new XmlNode()};
  long offset = kFailed;      // of the position load returned
  long errorOffset = kFailed; // of the recorded error position
  XmlParseOptions options;
};

// Parses text into a fresh root; options start as given (errors recorded there are kept).
Parsed parse(const std::string& text, XmlParseOptions options = XmlParseOptions());
// Loads text into an existing node with existing options; returns the offset or kFailed.
long loadInto(XmlNode& node, const std::string& text, XmlParseOptions& options);

}  // namespace builder
