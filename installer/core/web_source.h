// The web server a web installation fetches its Package from: one connection for the
// whole run, and downloads of single objects ("instinfo.txt", "filelist.zip",
// "N-M.zip" after the web path). The program uses WinInet (installer/win32); tests
// give a fake or a loopback server.
#pragma once
#include <stdint.h>

#include <stddef.h>

#include <string>

namespace installer {

// Where a download shows its progress: the current bar and the progress text of the
// progress window. Called on the worker thread.
class DownloadProgress {
 public:
  virtual ~DownloadProgress() = default;
  virtual void setProgressText(const std::string& text) = 0;  // "%8u/%u Kb", or "" at the end
  virtual void setCurrentBar(int position) = 0;               // from..to of the download
};

// Why a connection or a download failed: the message the run shows (an installer
// text already formatted, or the system's own text) and the system's error code, 0
// when there is none.
struct WebFailure {
  std::string message;
  uint32_t systemError = 0;
};

// Where a download in pieces puts each piece as it arrives (an archive written
// straight to its file, so that memory does not grow with it). False when the piece
// could not be kept: the download stops, and the sink knows why.
class DownloadSink {
 public:
  virtual bool take(const char* bytes, size_t size) = 0;

 protected:
  ~DownloadSink() = default;
};

class WebSource {
 public:
  virtual ~WebSource() = default;

  // Opens the root object and the connection to `server` (the image's web address:
  // "host", "host:port", "http://host[:port]" or "https://host[:port]"). 0; -1 when the
  // root object cannot be made; -2 when the connection fails. Closed by the destructor.
  virtual int connect(const std::string& server, WebFailure* failure) = 0;

  // Fetches `object` (the web path followed by the file name). *size is the expected
  // size, or -1 when not known (then one read of at most 8193 bytes, and *size becomes
  // what arrived). With `progress`, the current bar runs from `from` to `to` and the
  // progress text counts the Kb. True with the bytes in *content, else false with
  // *failure set.
  virtual bool download(const std::string& object, int64_t* size, std::string* content,
                        DownloadProgress* progress, int from, int to, WebFailure* failure) = 0;

  // The same for an object of known size, handed to `sink` piece by piece with the
  // same checks, progress and failures; never more than `size` bytes reach the sink.
  // False with *failure set, or with an empty failure when the sink refused a piece.
  // A source that can only fetch whole objects passes the whole object on at the end.
  virtual bool downloadInPieces(const std::string& object, int64_t size, DownloadSink* sink,
                                DownloadProgress* progress, int from, int to, WebFailure* failure) {
    std::string content;
    if (!download(object, &size, &content, progress, from, to, failure)) return false;
    return sink->take(content.data(), content.size());
  }
};

}  // namespace installer
