#include "installer/win32/wininet_source.h"

#include <windows.h>
#include <wininet.h>

#include <memory>

#include "installer/core/web_address.h"
#include "installer/win32/internet_error.h"
#include "platform/memory.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

const char kAgent[] = "Setup";
const char kHeaders[] = "Accept: bin/*\r\nUser-Agent: VELD_Setup\r\n";
const DWORD_PTR kContext = 1;
// The one read of an object whose size is not known.
const DWORD kUnknownSizeRead = 8193;
// The most asked of one read of a known-size object: WinInet reads a large request
// straight into the buffer, so an archive comes at loopback speed. Progress is shown
// after every read, whatever arrived, so a slow line still moves the bar.
const DWORD kPiece = 1024 * 1024;

// The failure of a WinInet call: the system's text of its error, or the installer's
// own "initialization error" text when the system has none.
void setInternetFailure(DWORD code, WebFailure* failure) {
  failure->message = internetErrorText(code);
  if (failure->message.empty()) failure->message = texts::installerText(kInstallerTextInternetInit);
  failure->systemError = code;
}

void setTextFailure(int id, const std::string& object, WebFailure* failure) {
  failure->message = platform::formatText(texts::installerText(id), object);
  failure->systemError = 0;
}

// Reads until `wanted` bytes are in or the answer ends: WinInet may hand a piece over
// in parts when the server sends slowly. False (error in *code) on an internet failure.
bool readWhole(HINTERNET request, char* buffer, DWORD wanted, DWORD* got, DWORD* code) {
  *got = 0;
  while (*got < wanted) {
    DWORD part = 0;
    if (!InternetReadFile(request, buffer + *got, wanted - *got, &part)) {
      *code = GetLastError();
      return false;
    }
    if (part == 0) break;
    *got += part;
  }
  return true;
}

// A text of `size` bytes can be had: checked first so that a size the system cannot
// give is the installer's own message, not a stop of the program.
bool memoryAvailable(uint64_t size, const std::string& text) {
  if (size > static_cast<uint64_t>(text.max_size())) return false;
  void* block = platform::memoryAllocate(static_cast<size_t>(size));
  platform::memoryFree(block);
  return block != nullptr;
}

void showKb(DownloadProgress* progress, uint64_t done, uint64_t size) {
  progress->setProgressText(platform::formatText("%8u/%u Kb", static_cast<unsigned>(done / 1024),
                                                 static_cast<unsigned>(size / 1024)));
}

// The bar `done` of `total` (done <= total, total > 0) of the way from `from` to
// `to`. Unsigned: a signed 64-bit division would bring a library helper along.
int barBetween(int from, int to, uint64_t done, uint64_t total) {
  if (to >= from) return from + static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(to) - from) * done / total);
  return from - static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(from) - to) * done / total);
}

// One GET request: its handle closed when it goes.
class Request {
 public:
  explicit Request(HINTERNET handle) : handle_(handle) {}
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    if (handle_) InternetCloseHandle(handle_);
  }
  HINTERNET get() const { return handle_; }
  HINTERNET release() {
    HINTERNET handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HINTERNET handle_;
};

// A whole object kept as text.
class TextSink : public DownloadSink {
 public:
  explicit TextSink(std::string* text) : text_(text) {}
  bool take(const char* bytes, size_t size) override {
    text_->append(bytes, size);
    return true;
  }

 private:
  std::string* text_;
};

// Sends the request; its HTTP status in *status. False with the error in *code.
bool sendRequest(HINTERNET request, DWORD* status, DWORD* code) {
  if (!HttpAddRequestHeadersA(request, kHeaders, static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW) ||
      !HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
    *code = GetLastError();
    return false;
  }
  DWORD length = sizeof(*status);
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, status, &length, nullptr)) {
    *code = GetLastError();
    return false;
  }
  return true;
}

}  // namespace

WinInetSource::~WinInetSource() { close(); }

void WinInetSource::close() {
  if (connection_) InternetCloseHandle(static_cast<HINTERNET>(connection_));
  if (root_) InternetCloseHandle(static_cast<HINTERNET>(root_));
  connection_ = root_ = nullptr;
}

int WinInetSource::connect(const std::string& server, WebFailure* failure) {
  close();
  root_ = InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!root_) {
    failure->message = texts::installerText(kInstallerTextInternetInit);
    failure->systemError = GetLastError();
    return -1;
  }
  WebAddress address;
  if (!parseWebAddress(server, &address)) {
    setInternetFailure(ERROR_INTERNET_INVALID_URL, failure);
    return -2;
  }
  secure_ = address.secure;
  INTERNET_PORT port = address.port;
  if (port == 0) port = secure_ ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  connection_ = InternetConnectA(static_cast<HINTERNET>(root_), address.host.c_str(), port, nullptr, nullptr,
                                 INTERNET_SERVICE_HTTP, 0, kContext);
  if (!connection_) {
    setInternetFailure(GetLastError(), failure);
    return -2;
  }
  return 0;
}

// Opens and sends the GET request of `object`; null with *failure set when that fails
// or the server does not answer with success.
void* WinInetSource::openRequest(const std::string& object, WebFailure* failure) {
  if (!connection_) {
    setInternetFailure(ERROR_INTERNET_INCORRECT_HANDLE_STATE, failure);
    return nullptr;
  }
  // Always from the server: a cached copy of an older Package would not match.
  DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
  if (secure_) flags |= INTERNET_FLAG_SECURE;
  Request request(HttpOpenRequestA(static_cast<HINTERNET>(connection_), "GET", object.c_str(), nullptr,
                                   nullptr, nullptr, flags, kContext));
  DWORD code = 0;
  DWORD status = 0;
  if (!request.get()) code = GetLastError();
  if (!request.get() || !sendRequest(request.get(), &status, &code)) {
    setInternetFailure(code, failure);
    return nullptr;
  }
  if (status < 200 || status > 299) {
    setTextFailure(kInstallerTextCannotDownload, object, failure);
    return nullptr;
  }
  return request.release();
}

bool WinInetSource::download(const std::string& object, int64_t* size, std::string* content,
                             DownloadProgress* progress, int from, int to, WebFailure* failure) {
  if (*size >= 0) {
    // One byte more than expected, so that a longer answer shows.
    if (!memoryAvailable(static_cast<uint64_t>(*size) + 1, *content)) {
      setTextFailure(kInstallerTextNoMemory, object, failure);
      if (progress) progress->setProgressText("");
      return false;
    }
    content->clear();
    content->reserve(static_cast<size_t>(*size) + 1);
    TextSink sink(content);
    return downloadInPieces(object, *size, &sink, progress, from, to, failure);
  }
  Request request(static_cast<HINTERNET>(openRequest(object, failure)));
  if (!request.get() || !memoryAvailable(kUnknownSizeRead, *content)) {
    if (request.get()) setTextFailure(kInstallerTextNoMemory, object, failure);
    if (progress) progress->setProgressText("");
    return false;
  }
  content->assign(kUnknownSizeRead, '\0');
  DWORD got = 0;
  DWORD code = 0;
  if (!readWhole(request.get(), &(*content)[0], kUnknownSizeRead, &got, &code)) {
    setInternetFailure(code, failure);
    if (progress) progress->setProgressText("");
    return false;
  }
  content->resize(got);
  *size = got;
  return true;
}

bool WinInetSource::downloadInPieces(const std::string& object, int64_t size, DownloadSink* sink,
                                     DownloadProgress* progress, int from, int to, WebFailure* failure) {
  // Every failure leaves the progress text empty, as the end of a download does.
  auto fail = [progress]() {
    if (progress) progress->setProgressText("");
    return false;
  };
  Request request(static_cast<HINTERNET>(openRequest(object, failure)));
  if (!request.get()) return fail();
  std::unique_ptr<void, platform::MemoryFree> buffer(platform::memoryAllocate(kPiece));
  if (!buffer) {
    setTextFailure(kInstallerTextNoMemory, object, failure);
    return fail();
  }
  char* piece = static_cast<char*>(buffer.get());
  const uint64_t expected = size < 0 ? 0 : static_cast<uint64_t>(size);
  if (progress) showKb(progress, 0, expected);
  // Reads until the answer ends or has brought one byte more than expected; the sink
  // never gets more than expected.
  uint64_t done = 0;
  for (;;) {
    uint64_t left = expected + 1 - done;
    DWORD part = 0;
    if (!InternetReadFile(request.get(), piece, left < kPiece ? static_cast<DWORD>(left) : kPiece, &part)) {
      setInternetFailure(GetLastError(), failure);
      return fail();
    }
    if (part == 0) break;
    uint64_t kept = expected - done < part ? expected - done : part;
    if (kept > 0 && !sink->take(piece, static_cast<size_t>(kept))) {
      *failure = WebFailure();
      return fail();
    }
    done += part;
    if (done > expected) break;
    if (progress) {
      showKb(progress, done, expected);
      progress->setCurrentBar(barBetween(from, to, done, expected));
    }
  }
  if (done != expected) {
    setTextFailure(kInstallerTextSizeError, object, failure);
    return fail();
  }
  if (progress && expected == 0) progress->setCurrentBar(to);
  if (progress) progress->setProgressText("");
  return true;
}

}  // namespace installer
