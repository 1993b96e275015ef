/*
 * Carries out one archive operation in a single pass, run by Operation::run. It resolves the
 * archive's full path, then gets the old entries from the cached list or from the central
 * directory. The item list then marks existing entries and gathers new names, and select turns
 * those marks into the counts that drive progress. write builds a temporary file from the old
 * entries (copied, compressed anew or skipped) and the sorted new names, adds the central
 * directory, and replaces the archive. unreadable_ is shared by these steps and turns a finished
 * run into ZIP_ERR_OPEN.
 */
#include "archive/zip/zip_operation.h"

#include <algorithm>
#include <unordered_set>

#include "archive/common/byte_reader.h"
#include "archive/common/item_list.h"
#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/zip/central_directory.h"
#include "archive/zip/compress_pool.h"
#include "archive/zip/entry_writer.h"
#include "archive/zip/item_scan.h"
#include "archive/zip/output_file.h"
#include "archive/zip/replace_archive.h"
#include "archive/zip/temp_file.h"
#include "archive/zip/zip_texts.h"
#include "platform/path_shape.h"
#include "platform/platform.h"
#include "platform/text_format.h"

namespace zipengine {

namespace zf = archive::zipformat;

namespace {

constexpr size_t kMaxItem = 4096;  // an item is cut to 4095 bytes
// The largest value the end record's 32-bit offset and size fields hold; no larger form is
// written.
constexpr uint64_t kMax32 = 0xFFFFFFFFu;

// Closes on scope exit, so every early return in readExisting and write releases the handle. After
// an explicit close() the destructor does nothing.
class ClosingFile {
 public:
  ~ClosingFile() { close(); }
  void close() {
    if (file) platform::fileClose(file);
    file = nullptr;
  }
  platform::File* file = nullptr;
};

// The cached list is reused only on an exact match of both halves of the file time.
bool sameTime(platform::FileTime a, platform::FileTime b) { return a.low == b.low && a.high == b.high; }

// Keeps the trailing backslash: "C:\a\b.zip" gives "C:\a\", "C:b.zip" gives "C:", and "b.zip"
// gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  if (cut != std::string::npos) return path.substr(0, cut + 1);
  return platform::startsWithDrive(path.c_str()) ? path.substr(0, 2) : std::string();
}

// Lengths are cut to 16 bits and the disk is always 0. Every local offset lies below the central
// directory's start, so the start check in writeCentralDirectory also covers the 32-bit cast here.
void encodeCentralHeader(const ZipEntry& e, uint8_t* h) {
  archive::putU32(h, zf::kCentralSignature);
  archive::putU16(h + zf::kCentralVersionMadeBy, e.versionMadeBy);
  archive::putU16(h + zf::kCentralVersionNeeded, e.versionNeeded);
  archive::putU16(h + zf::kCentralFlags, e.flags);
  archive::putU16(h + zf::kCentralMethod, e.method);
  archive::putU16(h + zf::kCentralTime, e.time.time);
  archive::putU16(h + zf::kCentralDate, e.time.date);
  archive::putU32(h + zf::kCentralCrc, e.crc);
  archive::putU32(h + zf::kCentralCompressed, e.compressedSize);
  archive::putU32(h + zf::kCentralUncompressed, e.uncompressedSize);
  archive::putU16(h + zf::kCentralNameLength, static_cast<uint16_t>(e.storedName.size()));
  archive::putU16(h + zf::kCentralExtraLength, static_cast<uint16_t>(e.centralExtra.size()));
  archive::putU16(h + zf::kCentralCommentLength, static_cast<uint16_t>(e.comment.size()));
  archive::putU16(h + zf::kCentralDiskStart, 0);
  archive::putU16(h + zf::kCentralInternalAttributes, e.internalAttributes);
  archive::putU32(h + zf::kCentralExternalAttributes, e.externalAttributes);
  archive::putU32(h + zf::kCentralLocalOffset, static_cast<uint32_t>(e.localOffset));
}

// Writes the headers back to back from the current position, then the end record and the archive
// comment. The first write error is returned as it is.
int writeCentralDirectory(OutputFile& out, const std::vector<ZipEntry>& entries, const std::string& comment) {
  // The entry count must fit the end record's 16-bit fields.
  if (entries.size() > 0xFFFF) return ZIP_ERR_BIG;
  const uint64_t start = out.position();
  for (const ZipEntry& e : entries) {
    uint8_t header[zf::kCentralSize];
    encodeCentralHeader(e, header);
    if (int result = out.write(header, sizeof header)) return result;
    if (int result = out.write(e.storedName.data(), e.storedName.size())) return result;
    if (int result = out.write(e.centralExtra.data(), e.centralExtra.size())) return result;
    if (int result = out.write(e.comment.data(), e.comment.size())) return result;
  }
  // For example, headers starting at 1000 with the position then at 1500 give a size of 500 and an
  // offset of 1000.
  const uint64_t size = out.position() - start;
  if (start > kMax32 || size > kMax32) return ZIP_ERR_BIG;
  uint8_t end[zf::kEndSize];
  archive::putU32(end, zf::kEndSignature);
  archive::putU16(end + zf::kEndDisk, 0);
  archive::putU16(end + zf::kEndCentralDisk, 0);
  archive::putU16(end + zf::kEndEntriesOnDisk, static_cast<uint16_t>(entries.size()));
  archive::putU16(end + zf::kEndEntries, static_cast<uint16_t>(entries.size()));
  archive::putU32(end + zf::kEndCentralSize, static_cast<uint32_t>(size));
  archive::putU32(end + zf::kEndCentralOffset, static_cast<uint32_t>(start));
  archive::putU16(end + zf::kEndCommentLength, static_cast<uint16_t>(comment.size()));
  if (int result = out.write(end, sizeof end)) return result;
  return out.write(comment.data(), comment.size());
}

// New names sorted by name (byte order); of names that would read back equal without
// regard to case the first is kept (the same file named twice, or in two spellings).
void sortNewNames(std::vector<NewName>* names) {
  // remove_if visits the entries in sorted order, so for each key the first name in byte order
  // survives. If "A.TXT" and "a.txt" share the key "a.txt", "A.TXT" is kept because upper case
  // sorts first.
  std::sort(names->begin(), names->end(), [](const NewName& a, const NewName& b) { return a.name < b.name; });
  std::unordered_set<std::string> seen;
  seen.reserve(names->size());
  names->erase(std::remove_if(names->begin(), names->end(),
                              [&seen](const NewName& n) { return !seen.insert(n.key).second; }),
               names->end());
}

class Operation {
 public:
  // ZIP_ADD_5 is treated exactly as ZIP_ADD in every later branch.
  explicit Operation(Call& call) : call_(call), s_(call.settings), function_(call.record.Function) {
    if (function_ == ZIP_ADD_5) function_ = ZIP_ADD;
  }

  // The order matters: select needs the marks set by collect, and write needs the counts and flags
  // set by select.
  int run() {
    archive_ = s_.archivePath;
    char full[platform::kMaxPath * 8];
    // The full path is compared with the cached list's path and handed to the scanner.
    if (platform::fullPath(archive_.c_str(), full, sizeof full) != 0) return call_.fail(ZIP_ERR_CREATE, archive_);
    archiveFull_ = full;
    if (int result = readExisting()) return result;
    if (int result = collect()) return result;
    if (int result = select()) return result;
    // With nothing to compress or delete, update and freshen succeed and leave the file untouched.
    // Add and delete report ZIP_ERR_NONE.
    if (toCompress_ == 0 && toDelete_ == 0) {
      if (function_ == ZIP_UPDATE || function_ == ZIP_FRESHEN) return 0;
      return call_.fail(ZIP_ERR_NONE, archive_);
    }
    return write();
  }

 private:
  // The preamble message takes its subject at "%ld" and is prefixed with the archive path. Every
  // other message has its subject appended.
  std::string readerText(const ReaderNote& note) const {
    std::string text = call_.text(kTextReaderBase + note.message);
    if (note.message != kReaderPreamble) return text + note.subject;
    size_t at = text.find("%ld");
    if (at != std::string::npos) text.replace(at, 3, note.subject);
    return archive_ + text;
  }

  int readExisting() {
    platform::FileTime time{};
    existed_ = platform::fileInfo(archive_.c_str(), &size_, &time, &attributes_) == 0;
    // The cache is taken and cleared whatever happens next. A kept list is therefore used at most
    // once and disappears when this call fails.
    EntryListCache cache = std::move(call_.context.cache);
    call_.context.cache.clear();
    if (!existed_) return 0;
    if (attributes_ & platform::kAttrDirectory) return call_.fail(ZIP_ERR_CREATE, archive_);
    // The cache is reused only when the full path matches without regard to case and the size and
    // time are the same. Any change to the file since the last ZIP_ADD forces a fresh read.
    if (cache.valid && archive::equalNoCase(cache.path.c_str(), archiveFull_.c_str()) && sameTime(cache.time, time) &&
        cache.size == size_) {
      existing_ = std::move(cache.entries);
      preamble_ = cache.preambleSize;
      comment_ = std::move(cache.comment);
      return 0;
    }
    ClosingFile file;
    if (platform::fileOpen(archive_.c_str(), platform::kOpenRead, platform::kShareRead, &file.file) != 0)
      return call_.fail(ZIP_ERR_NAME, archive_);
    archive::FileSource source(file.file, size_);
    CentralDirectory directory;
    int result = readCentralDirectory(source, s_.ansiNames, &directory);
    // Warnings are reported before the error, also when reading fails.
    for (const ReaderNote& note : directory.warnings) call_.warnText(readerText(note));
    if (result) {
      call_.warnText(readerText(directory.error));
      return call_.fail(result, archive_);
    }
    existing_ = std::move(directory.entries);
    preamble_ = directory.preambleSize;
    comment_ = std::move(directory.comment);
    return 0;
  }

  int collect() {
    // A true result from majorStatus means the caller asked to stop.
    if (call_.majorStatus(call_.text(kTextProcessingList), 0)) return call_.fail(ZIP_ERR_ABORT);
    ItemScanner scanner(call_, existing_, newNames_, archiveFull_);
    archive::ItemListReader reader(call_.record.lpszItemList);
    char item[kMaxItem];
    while (reader.next(item, sizeof item)) {
      // An unmatched delete item only warns, but a scan error ends the call.
      if (function_ == ZIP_DELETE) {
        if (!scanner.selectForDelete(item)) call_.warn(kTextNameNotMatched, item);
      } else if (int result = scanner.scan(item)) {
        return call_.fail(result);
      }
      if (call_.cancelled()) return call_.fail(ZIP_ERR_ABORT);
    }
    // Items the scanner left out mark the run for ZIP_ERR_OPEN; the archive is still written.
    if (scanner.leftOut()) unreadable_ = true;
    return 0;
  }

  int select() {
    for (ZipEntry& e : existing_) {
      if (!e.selected) continue;
      call_.pollMajor();
      if (call_.cancelled()) return call_.fail(ZIP_ERR_ABORT);
      if (function_ == ZIP_DELETE) {
        ++toDelete_;
      } else if (function_ == ZIP_ADD || dosStamp(e.fileTime) > dosStamp(e.time)) {
        ++toCompress_;
      } else {
        e.selected = false;  // unchanged: copied as it is
      }
    }
    // Freshen replaces only existing entries and delete adds none. After this, toCompress_ counts
    // the selected entries and the new names together.
    if (function_ == ZIP_FRESHEN || function_ == ZIP_DELETE) newNames_.clear();
    sortNewNames(&newNames_);
    toCompress_ += newNames_.size();
    return 0;
  }

  // The archive path must be writable (created for the test when missing).
  int checkWritable() {
    // An existing archive is opened read-write. A missing one is created and deleted again, so
    // nothing is left behind and the real output goes to the temporary file.
    platform::File* probe = nullptr;
    int result = existed_ ? platform::fileOpen(archive_.c_str(), platform::kOpenReadWrite, platform::kShareAll, &probe)
                          : platform::fileOpen(archive_.c_str(), platform::kOpenCreateNew, platform::kShareNone, &probe);
    if (result != 0) return call_.fail(ZIP_ERR_CREATE, archive_);
    platform::fileClose(probe);
    if (!existed_) platform::fileDelete(archive_.c_str());
    return 0;
  }

  // item_ is raised first, so the first item shows as 1 of toCompress_. A true result means stop.
  bool itemStatus() {
    ++item_;
    return call_.majorStatus(platform::formatText(call_.text(kTextItemOfCount).c_str(), item_, toCompress_),
                             archive::majorPercent(static_cast<uint32_t>(item_), static_cast<uint32_t>(toCompress_)));
  }

  // The file an existing entry is compressed anew from.
  static NewName sourceOf(const ZipEntry& e) {
    NewName source;
    source.path = e.path;
    source.name = e.name;
    source.time = e.fileTime;
    source.attributes = e.fileAttributes;
    source.isDirectory = e.isDirectory();
    return source;
  }

  // The paths of the entries to compress, in the order they are written (empty for a
  // directory); how many of them are files.
  std::vector<std::string> pathsToCompress(size_t* files) const {
    // The order must match writeEntries, which passes item_ - 1 as the index into this list.
    // Directories keep their place with an empty path.
    std::vector<std::string> paths;
    paths.reserve(toCompress_);
    auto add = [&](const std::string& path, bool isDirectory) {
      paths.push_back(isDirectory ? std::string() : path);
      if (!isDirectory) ++*files;
    };
    if (function_ != ZIP_DELETE)
      for (const ZipEntry& e : existing_)
        if (e.selected) add(e.path, e.isDirectory());
    for (const NewName& n : newNames_) add(n.path, n.isDirectory);
    return paths;
  }

  // Where the files' compressed forms come from: threads when more than one is
  // wanted and can be had, otherwise the calling thread. 0 or 4.
  int startCompression() {
    // The first compressor is kept in compressor_. If the pool cannot take it, the pool is dropped
    // and DirectSupply uses that compressor on the calling thread.
    const CompressionOptions options(s_);
    compressor_.reset(new (std::nothrow) EntryCompressor(options));
    if (!compressor_ || compressor_->init()) return ZIP_ERR_MEMORY;
    size_t files = 0;
    std::vector<std::string> paths = pathsToCompress(&files);
    // Only files count toward the number of threads; directory entries are not counted.
    const size_t threads = compressThreads(files);
    std::unique_ptr<CompressPool> pool;
    if (threads > 1) {
      pool.reset(new (std::nothrow) CompressPool(std::move(paths)));
      if (pool && !pool->addThread(compressor_)) pool.reset();
      for (size_t i = 1; pool && i < threads; ++i) {
        std::unique_ptr<EntryCompressor> more(new (std::nothrow) EntryCompressor(options));
        // Fewer threads when memory is short; the archive is the same.
        if (!more || more->init() || !pool->addThread(more)) break;
      }
    }
    if (pool)
      supply_ = std::move(pool);
    else
      supply_.reset(new (std::nothrow) DirectSupply(*compressor_));
    return supply_ ? 0 : ZIP_ERR_MEMORY;
  }

  // Copies the preamble from offset 0 first, then walks the old entries in order. Delete skips the
  // selected entries. A selected entry is compressed anew, or copied as it was when its file
  // cannot be opened. Unselected entries are copied. The new names follow.
  int writeEntries(EntryWriter& writer, platform::File* old, std::vector<ZipEntry>* written) {
    if (preamble_)
      if (int result = writer.copyBytes(old, 0, preamble_, true)) return call_.fail(result, archive_);
    for (ZipEntry& e : existing_) {
      if (function_ == ZIP_DELETE && e.selected) continue;
      if (e.selected) {
        if (itemStatus()) return call_.fail(ZIP_ERR_ABORT);
        ZipEntry fresh;
        // Keeps the stored bytes and the UTF-8 flag, so the fresh entry carries the same name.
        StoredName stored{e.storedName, static_cast<uint16_t>(e.flags & zf::kFlagUtf8)};
        // itemStatus has already counted this item, so item_ - 1 is its index in pathsToCompress.
        int result = writer.compress(sourceOf(e), stored, &fresh, *supply_, item_ - 1);
        if (result == 0) {
          written->push_back(std::move(fresh));
          continue;
        }
        if (result != kCannotOpen) return call_.fail(result, call_.text(kTextDetailAboutToZip) + e.path);
        call_.warn(kTextCopyingOver, e.name);
        unreadable_ = true;
      }
      if (int result = writer.copy(old, &e)) return call_.fail(result, call_.text(kTextDetailCopying) + e.name);
      written->push_back(std::move(e));
    }
    for (const NewName& n : newNames_) {
      if (itemStatus()) return call_.fail(ZIP_ERR_ABORT);
      ZipEntry fresh;
      // The name bytes and flag follow the ansiNames setting.
      int result = writer.compress(n, storedNameOf(n.name, s_.ansiNames), &fresh, *supply_, item_ - 1);
      if (result == kCannotOpen) {
        // This file and the later new ones are left out; the archive is completed.
        call_.warn(kTextCouldNotOpen, n.path);
        unreadable_ = true;
        break;
      }
      if (result) return call_.fail(result, call_.text(kTextDetailAboutToZip) + n.path);
      written->push_back(std::move(fresh));
    }
    return 0;
  }

  int write() {
    if (int result = checkWritable()) return result;
    // The temporary file goes to the configured directory, otherwise to the archive's directory.
    // "C:\tmp" gets a backslash; "C:" and an empty string stay as they are.
    std::string directory = s_.tempDirectory.empty() ? directoryOf(archive_) : s_.tempDirectory;
    if (!directory.empty() && directory.back() != '\\' && directory.back() != ':') directory += '\\';
    TemporaryFile temp;
    int created = temp.create(directory, platform::currentThreadId());
    if (created == ZIP_ERR_MEMORY) return call_.fail(created, call_.text(kTextDetailTempName));
    if (created) return call_.fail(created, directory);

    OutputFile out(temp.file());
    EntryWriter writer(call_, out);
    if (int result = writer.init()) return call_.fail(result, call_.text(kTextDetailAdding));
    if (int result = startCompression()) return call_.fail(result, call_.text(kTextDetailAdding));
    ClosingFile old;
    // The old archive is opened only when there is a preamble or an entry to copy from it.
    if (existed_ && (preamble_ || !existing_.empty()) &&
        platform::fileOpen(archive_.c_str(), platform::kOpenRead, platform::kShareRead, &old.file) != 0)
      return call_.fail(ZIP_ERR_NAME, archive_);

    std::vector<ZipEntry> written;
    written.reserve(existing_.size() + newNames_.size());
    int entriesResult = writeEntries(writer, old.file, &written);
    // No compressing thread outlives the entries: they stop here, whatever happened.
    supply_.reset();
    if (entriesResult) return entriesResult;
    // An archive with no entries is still written, holding the end record and comment.
    if (written.empty()) call_.warn(kTextZipFileEmpty);
    if (int result = writeCentralDirectory(out, written, comment_))
      return call_.fail(result, result == ZIP_ERR_BIG ? call_.text(kTextDetailTooLarge) + archive_ : std::string());
    if (int result = out.flush()) return call_.fail(result);
    // The old archive is closed before replaceArchive touches it.
    old.close();
    if (int result = temp.close()) return call_.fail(result);

    // A replaced archive keeps its old attributes.
    if (existed_) platform::fileSetAttributes(temp.path().c_str(), attributes_);
    // On failure the temporary file is kept and its path reported, so the written archive is not
    // lost.
    if (int result = replaceArchive(call_, temp.path(), archive_, existed_)) {
      call_.warn(kTextLeftAs, temp.path());
      temp.keep();
      return call_.fail(result, call_.text(kTextDetailReplacing));
    }
    temp.keep();
    // Only a clean ZIP_ADD leaves a list for the next call to reuse.
    if (function_ == ZIP_ADD && !unreadable_) keepEntryList(std::move(written));
    return unreadable_ ? ZIP_ERR_OPEN : 0;
  }

  // Reads size and time from the replaced file so the next readExisting can match them. When that
  // read fails, the cache stays cleared. Selection data is cleared because it belongs to this
  // call.
  void keepEntryList(std::vector<ZipEntry> written) {
    EntryListCache& cache = call_.context.cache;
    platform::FileTime time{};
    if (platform::fileInfo(archive_.c_str(), &cache.size, &time, nullptr) != 0) return;
    for (ZipEntry& e : written) {
      e.selected = false;
      e.path.clear();
    }
    cache.valid = true;
    cache.path = archiveFull_;
    cache.time = time;
    cache.preambleSize = preamble_;
    cache.comment = comment_;
    cache.entries = std::move(written);
  }

  Call& call_;
  Settings& s_;
  int function_;
  std::string archive_;
  std::string archiveFull_;
  bool existed_ = false;
  uint64_t size_ = 0;
  uint32_t attributes_ = 0;
  std::vector<ZipEntry> existing_;
  uint64_t preamble_ = 0;
  std::string comment_;
  std::vector<NewName> newNames_;
  // The total for progress: selected old entries plus new names.
  size_t toCompress_ = 0;
  size_t toDelete_ = 0;
  size_t item_ = 0;
  bool unreadable_ = false;
  std::unique_ptr<EntryCompressor> compressor_;
  std::unique_ptr<CompressionSupply> supply_;  // declared after the compressor it may use
};

}  // namespace

int runArchiveOperation(Call& call) { return Operation(call).run(); }

}  // namespace zipengine
