/*
 * Runs one zip engine call through a ZipCall and keeps what it reports, then reads the written
 * archive back for checks. The constructor points all three user-data fields of the record at the
 * ZipCall itself, so the file-local callbacks cast them back and append to major, minor and shown.
 * run() sets the thread count in the environment before zipExecute. readArchive keeps the raw
 * bytes beside the parsed central directory, so entryData can cut an entry's data out by its local
 * offset and header size.
 */
#include "zip_fixture.h"

#include <stdlib.h>
#include <zlib.h>

#include <algorithm>

#include "archive/common/message_display.h"
#include "archive/zip/internal_name.h"
#include "archive/zip/zip_request.h"

namespace ziptest {

namespace {

// When onMajor is set, its answer is returned and cancelAtMajor is ignored. Otherwise the index of
// the report just stored is compared: cancelAtMajor 2 answers 1 on the third report. The default
// -1 never matches, since the index starts at 0.
int32_t ARCHIVE_CALLBACK majorCallback(const char* text, uint32_t percent, void* userData) {
  ZipCall* call = static_cast<ZipCall*>(userData);
  call->major.push_back(Status{text, percent});
  if (call->onMajor) return call->onMajor(call);
  return static_cast<int>(call->major.size()) - 1 == call->cancelAtMajor ? 1 : 0;
}

int32_t ARCHIVE_CALLBACK minorCallback(const char* text, uint32_t percent, void* userData) {
  static_cast<ZipCall*>(userData)->minor.push_back(Status{text, percent});
  return 0;
}

int32_t ARCHIVE_CALLBACK messageCallback(uint32_t type, uint32_t style, int32_t, int32_t, char* text,
                                         const char* caption, void* userData) {
  // Text lookups answer 0 and are not stored, so shown holds only messages that would be
  // displayed.
  if (type == archive::kMessageTextLookup) return 0;
  static_cast<ZipCall*>(userData)->shown.push_back(Message{type, style, text, caption});
  return IDOK;
}

}  // namespace

// The record keeps only c_str pointers into archive_ and items_, and the callbacks keep this.
// Copying is deleted so those pointers stay valid until run().
ZipCall::ZipCall(const std::string& archive, const std::vector<std::string>& paths, int32_t function)
    : archive_(archive) {
  items_ = zipengine::quotedItemList(paths);
  // Value-initialising zeroes every field before the ones below are set.
  record = ZIPCOMMAND();
  record.structSize = ZIPCOMMAND_SIZE_GEN3;
  record.Function = function;
  record.lpszZIPFile = archive_.c_str();
  record.lpszItemList = items_.c_str();
  record.compFactor = 9;
  record.lpMajorStatus = majorCallback;
  record.lpMajorUserData = this;
  record.lpMinorStatus = minorCallback;
  record.lpMinorUserData = this;
  record.lpMessageDisplay = messageCallback;
  record.lpMessageDisplayData = this;
}

void setCompressThreads(int threads) {
  const std::string value = std::to_string(threads);
#ifdef _WIN32
  _putenv_s("VELD_ZIP_THREADS", value.c_str());
#else
  setenv("VELD_ZIP_THREADS", value.c_str(), 1);
#endif
}

int ZipCall::run() {
  // The variable is set at each run, so a change to threads takes effect on the next run().
  setCompressThreads(threads);
  return zipExecute(&record);
}

std::vector<std::string> ZipCall::majorTexts() const {
  std::vector<std::string> texts;
  for (const Status& s : major) texts.push_back(s.text);
  return texts;
}

std::vector<std::string> ZipCall::messages(uint32_t type) const {
  std::vector<std::string> texts;
  for (const Message& m : shown)
    if (m.type == type) texts.push_back(m.text);
  return texts;
}

const zipengine::ZipEntry* Archive::find(const std::string& name) const {
  for (const zipengine::ZipEntry& e : directory.entries)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<std::string> Archive::names() const {
  std::vector<std::string> names;
  for (const zipengine::ZipEntry& e : directory.entries) names.push_back(e.name);
  return names;
}

Archive readArchive(const std::string& path) {
  Archive archive;
  archive.bytes = veld_test::readFile(path);
  zipengine::MemorySource source(archive.bytes.data(), archive.bytes.size());
  archive.result = zipengine::readCentralDirectory(source, false, &archive.directory);
  return archive;
}

std::string entryData(const Archive& archive, const zipengine::ZipEntry& e) {
  // Entry data begins right after the local header and spans compressedSize bytes.
  std::string packed = archive.bytes.substr(static_cast<size_t>(e.localOffset) + e.localHeaderSize, e.compressedSize);
  std::string data;
  if (e.method == 0) {
    data = packed;
  } else {
    z_stream stream = z_stream();
    // Negative window bits read raw deflate without a zlib header, as zip entries store it.
    inflateInit2(&stream, -MAX_WBITS);
    // The output is sized from uncompressedSize, and one Z_FINISH call must end the stream. A
    // wrong size or corrupt input gives "<bad data>".
    data.resize(e.uncompressedSize);
    stream.next_in = reinterpret_cast<Bytef*>(&packed[0]);
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(&data[0]);
    stream.avail_out = static_cast<uInt>(data.size());
    int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return "<bad data>";
  }
  // Stored and inflated data are both checked against the directory CRC.
  uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  return crc == e.crc ? data : "<bad crc>";
}

std::string internalNameOf(const std::string& path) {
  return zipengine::internalName(path, false, zipengine::NameOptions());
}

bool setFileTime(const std::string& path, int seconds) {
  // 2020-06-01 12:00:00 UTC.
  uint64_t ticks = 132355728000000000ull + static_cast<uint64_t>(seconds) * 10000000ull;
  platform::FileTime time{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareAll, &file) != 0) return false;
  bool ok = platform::fileSetTimes(file, nullptr, nullptr, &time) == 0;
  // The file is closed even when setting the time failed. The result is true only if both steps
  // succeeded.
  return platform::fileClose(file) == 0 && ok;
}

std::string randomBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  // Xorshift state; each byte is the top byte of the state after one step.
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

std::string textBytes(size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line)
    text += "line " + std::to_string(line) + " of a text that deflate shrinks well\r\n";
  text.resize(size);
  return text;
}

std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst((path + "\\*").c_str(), &data, &find) == 0) {
    do names.push_back(data.name);
    while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  }
  // The names come in the order the search returns them, so they are sorted to make comparisons
  // stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ziptest
