// The ZIP records both engines read or write (PKWARE's application note): signatures,
// fixed sizes and the offsets of the fields inside each record. All little-endian.
#pragma once
#include <stdint.h>

namespace archive {
namespace zipformat {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;

// Fixed parts, before the variable name, extra field and comment.
constexpr unsigned kLocalSize = 30;
constexpr unsigned kCentralSize = 46;
constexpr unsigned kEndSize = 22;
constexpr unsigned kMaxComment = 0xFFFF;

// Local file header.
constexpr unsigned kLocalVersionNeeded = 4;
constexpr unsigned kLocalFlags = 6;
constexpr unsigned kLocalMethod = 8;
constexpr unsigned kLocalTime = 10;
constexpr unsigned kLocalDate = 12;
constexpr unsigned kLocalCrc = 14;
constexpr unsigned kLocalCompressed = 18;
constexpr unsigned kLocalUncompressed = 22;
constexpr unsigned kLocalNameLength = 26;
constexpr unsigned kLocalExtraLength = 28;

// Central directory header.
constexpr unsigned kCentralVersionMadeBy = 4;
constexpr unsigned kCentralVersionNeeded = 6;
constexpr unsigned kCentralFlags = 8;
constexpr unsigned kCentralMethod = 10;
constexpr unsigned kCentralTime = 12;
constexpr unsigned kCentralDate = 14;
constexpr unsigned kCentralCrc = 16;
constexpr unsigned kCentralCompressed = 20;
constexpr unsigned kCentralUncompressed = 24;
constexpr unsigned kCentralNameLength = 28;
constexpr unsigned kCentralExtraLength = 30;
constexpr unsigned kCentralCommentLength = 32;
constexpr unsigned kCentralDiskStart = 34;
constexpr unsigned kCentralInternalAttributes = 36;
constexpr unsigned kCentralExternalAttributes = 38;
constexpr unsigned kCentralLocalOffset = 42;

// End of central directory record.
constexpr unsigned kEndDisk = 4;
constexpr unsigned kEndCentralDisk = 6;
constexpr unsigned kEndEntriesOnDisk = 8;
constexpr unsigned kEndEntries = 10;
constexpr unsigned kEndCentralSize = 12;
constexpr unsigned kEndCentralOffset = 16;
constexpr unsigned kEndCommentLength = 20;

// Methods and flags.
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kMethodDeflate64 = 9;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;

}  // namespace zipformat
}  // namespace archive
