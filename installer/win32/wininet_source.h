// The web source of a web installation, over WinInet: one root handle and one HTTP or
// HTTPS connection for the run, one GET request per object.
#pragma once
#include "installer/core/web_source.h"

namespace installer {

class WinInetSource : public WebSource {
 public:
  WinInetSource() = default;
  WinInetSource(const WinInetSource&) = delete;
  WinInetSource& operator=(const WinInetSource&) = delete;
  ~WinInetSource() override;

  int connect(const std::string& server, WebFailure* failure) override;
  bool download(const std::string& object, int64_t* size, std::string* content,
                DownloadProgress* progress, int from, int to, WebFailure* failure) override;
  bool downloadInPieces(const std::string& object, int64_t size, DownloadSink* sink, DownloadProgress* progress,
                        int from, int to, WebFailure* failure) override;

 private:
  void close();
  void* openRequest(const std::string& object, WebFailure* failure);

  void* root_ = nullptr;        // HINTERNET of InternetOpenA
  void* connection_ = nullptr;  // HINTERNET of InternetConnectA
  bool secure_ = false;
};

}  // namespace installer
