// The temporary archive: "@@XXXXXX" in the archive's directory (or the call's
// temporary directory). The two "@" are characters of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_" chosen by the thread id (id modulo 37, then
// id / 37 modulo 37); the six "X" are, in the classic temporary-name manner, the first
// letter a..z that gives a free name followed by the last five decimal digits of the
// thread id.
#pragma once
#include <stdint.h>

#include <string>

namespace platform {
struct File;
}

namespace zipengine {

// The name for a thread id and a letter, e.g. "K3a01234".
std::string temporaryName(uint32_t threadId, char letter);

// Creates the temporary file fresh in directory ("" or ending with "\").
// 0; 4 when every name is taken; 15 when the file cannot be created.
int createTemporaryFile(const std::string& directory, uint32_t threadId, std::string* path, platform::File** file);

// Deletes the temporary file when the call fails before the file has taken the
// archive's place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() { discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int create(const std::string& directory, uint32_t threadId) {
    return createTemporaryFile(directory, threadId, &path_, &file_);
  }
  platform::File* file() const { return file_; }
  const std::string& path() const { return path_; }
  // Closes the file: 0, or 10 when the close (its final flush) fails.
  int close();
  // Keeps the file where it is (it has become the archive, or is left for the user).
  void keep() { path_.clear(); }
  // Closes and deletes the file.
  void discard();

 private:
  platform::File* file_ = nullptr;
  std::string path_;
};

}  // namespace zipengine
