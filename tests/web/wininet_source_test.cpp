// The web download against the loopback server of server.py: whole objects, the
// answers that must stop a run (missing, short, long, untrusted), the single read of
// an object of unknown size, and the progress a download shows.
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/win32/internet_error.h"
#include "installer/win32/wininet_source.h"
#include "platform/faults.h"
#include "strings/installer_texts.h"
#include "tests/web/web_server.h"

using installer::WebFailure;
using installer::WinInetSource;

namespace {

// Every progress report, in order.
class Recorder : public installer::DownloadProgress {
 public:
  void setProgressText(const std::string& text) override { texts.push_back(text); }
  void setCurrentBar(int position) override { bars.push_back(position); }
  std::vector<std::string> texts;
  std::vector<int> bars;
};

class WebDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_FALSE(web_test::serverFolder().empty()) << "VELD_WEB_SERVER names no folder";
    ASSERT_TRUE(web_test::readPorts(&ports_)) << "no running web server in " << web_test::serverFolder();
  }

  // Connects to the loopback server at `port`, with the address form `scheme`.
  void connectTo(int port, const char* scheme = "") {
    WebFailure failure;
    ASSERT_EQ(0, source_.connect(scheme + std::string("127.0.0.1:") + std::to_string(port), &failure))
        << failure.message;
  }

  bool fetch(const std::string& object, int64_t size, Recorder* progress = nullptr, int from = 0,
             int to = 100) {
    size_ = size;
    content_.clear();
    failure_ = WebFailure();
    return source_.download(object, &size_, &content_, progress, from, to, &failure_);
  }

  static web_test::ServerPorts ports_;
  WinInetSource source_;
  int64_t size_ = 0;
  std::string content_;
  WebFailure failure_;
};

web_test::ServerPorts WebDownload::ports_;

TEST_F(WebDownload, FetchesObjectsWholeOverOneConnection) {
  connectTo(ports_.http);
  // Larger than one piece, in small parts with pauses, without a length, and empty.
  for (const char* object : {"/data/2500000", "/slow/150000", "/nolength/70001", "/data/0"}) {
    int64_t expected = atoll(strrchr(object, '/') + 1);
    ASSERT_TRUE(fetch(object, expected)) << object << ": " << failure_.message;
    EXPECT_EQ(expected, size_) << object;
    EXPECT_TRUE(content_ == web_test::pattern(static_cast<size_t>(expected))) << object;
  }
}

TEST_F(WebDownload, SendsItsHeadersAndAcceptsAnyCaseOfScheme) {
  connectTo(ports_.http, "HTTP://");
  ASSERT_TRUE(fetch("/headers", -1)) << failure_.message;
  EXPECT_NE(std::string::npos, content_.find("Accept: bin/*\n")) << content_;
  EXPECT_NE(std::string::npos, content_.find("User-Agent: VELD_Setup\n")) << content_;
}

TEST_F(WebDownload, ShowsKilobytesAndMovesTheBarThroughItsRange) {
  connectTo(ports_.http);
  Recorder progress;
  ASSERT_TRUE(fetch("/data/300000", 300000, &progress, 10, 90)) << failure_.message;
  ASSERT_GE(progress.texts.size(), 3u);
  EXPECT_EQ("       0/292 Kb", progress.texts.front());
  EXPECT_EQ("     292/292 Kb", progress.texts[progress.texts.size() - 2]);
  EXPECT_EQ("", progress.texts.back());
  ASSERT_FALSE(progress.bars.empty());
  for (size_t i = 0; i < progress.bars.size(); ++i) {
    EXPECT_GE(progress.bars[i], i == 0 ? 10 : progress.bars[i - 1]);
    EXPECT_LE(progress.bars[i], 90);
  }
  EXPECT_EQ(90, progress.bars.back());
}

TEST_F(WebDownload, UnknownSizeKeepsOneReadOfAtMost8193Bytes) {
  connectTo(ports_.http);
  struct Case {
    const char* object;
    int64_t kept;
  } cases[] = {{"/data/100", 100}, {"/data/8193", 8193}, {"/data/20000", 8193}, {"/slow/9000", 8193}};
  for (const Case& c : cases) {
    ASSERT_TRUE(fetch(c.object, -1)) << c.object << ": " << failure_.message;
    EXPECT_EQ(c.kept, size_) << c.object;
    EXPECT_TRUE(content_ == web_test::pattern(static_cast<size_t>(c.kept))) << c.object;
  }
}

TEST_F(WebDownload, AnswersThatStopTheRunNameTheObject) {
  connectTo(ports_.http);
  struct Case {
    const char* object;
    int64_t size;
    const char* message;
  } cases[] = {
      {"/pkg/1-0.zip", 10, "Cannot download file /pkg/1-0.zip"},  // 404
      {"/data/999", 1000, "File size error on /data/999"},        // one byte short
      {"/cut/1000", 1000, "File size error on /cut/1000"},        // the answer ends early
      {"/data/1001", 1000, "File size error on /data/1001"},      // one byte too many
      {"/data/2500001", 2500000, "File size error on /data/2500001"},  // too many after the largest reads
      {"/data/1", 0, "File size error on /data/1"},               // something where nothing was due
  };
  for (const Case& c : cases) {
    Recorder progress;
    EXPECT_FALSE(fetch(c.object, c.size, &progress)) << c.object;
    EXPECT_EQ(c.message, failure_.message);
    EXPECT_EQ(0u, failure_.systemError) << c.object;
    ASSERT_FALSE(progress.texts.empty()) << c.object;
    EXPECT_EQ("", progress.texts.back()) << c.object;
  }
  // The connection is still good after each of them.
  EXPECT_TRUE(fetch("/data/5", 5)) << failure_.message;
}

// An archive written as it arrives: the same bytes, never more than expected, and a
// sink that cannot keep a piece stops the download without a message of the source.
TEST_F(WebDownload, PiecesReachTheSinkAsTheyArrive) {
  class Pieces : public installer::DownloadSink {
   public:
    bool take(const char* bytes, size_t size) override {
      bytes_.append(bytes, size);
      ++count;
      return count <= refuseAfter;
    }
    std::string bytes_;
    size_t count = 0, refuseAfter = 1000;
  };
  connectTo(ports_.http);
  Pieces pieces;
  Recorder progress;
  ASSERT_TRUE(source_.downloadInPieces("/slow/150000", 150000, &pieces, &progress, 0, 100, &failure_))
      << failure_.message;
  EXPECT_TRUE(pieces.bytes_ == web_test::pattern(150000));
  EXPECT_EQ(100, progress.bars.back());
  EXPECT_EQ("", progress.texts.back());

  Pieces tooLong;
  EXPECT_FALSE(source_.downloadInPieces("/data/1001", 1000, &tooLong, nullptr, 0, 100, &failure_));
  EXPECT_EQ("File size error on /data/1001", failure_.message);
  EXPECT_EQ(1000u, tooLong.bytes_.size());

  Pieces refusing;
  refusing.refuseAfter = 0;
  EXPECT_FALSE(source_.downloadInPieces("/data/2500000", 2500000, &refusing, nullptr, 0, 100, &failure_));
  EXPECT_EQ(1u, refusing.count);
  EXPECT_EQ("", failure_.message);
  EXPECT_TRUE(fetch("/data/5", 5)) << failure_.message;  // the connection is still good
}

TEST_F(WebDownload, MemoryThatCannotBeHadIsTheInstallersMessage) {
  connectTo(ports_.http);
  const std::string noMemory = texts::installerText(kInstallerTextNoMemory);
  // More than a 32-bit process can hold.
  EXPECT_FALSE(fetch("/data/10", 5000000000LL));
  EXPECT_EQ(noMemory, failure_.message);
  for (int64_t size : {int64_t(-1), int64_t(1000)}) {
    platform::faultFailAllocations(0);
    EXPECT_FALSE(fetch("/data/1000", size)) << size;
    platform::faultReset();
    EXPECT_EQ(noMemory, failure_.message) << size;
  }
}

TEST_F(WebDownload, ServerThatDoesNotAnswerGivesTheSystemsText) {
  connectTo(ports_.closed);
  Recorder progress;
  EXPECT_FALSE(fetch("/data/5", 5, &progress));
  EXPECT_EQ(static_cast<uint32_t>(ERROR_INTERNET_CANNOT_CONNECT), failure_.systemError);
  EXPECT_EQ(installer::internetErrorText(ERROR_INTERNET_CANNOT_CONNECT), failure_.message);
  EXPECT_FALSE(failure_.message.empty());
  EXPECT_EQ("", progress.texts.back());
}

TEST_F(WebDownload, HttpsFromATrustedRootDownloads) {
  connectTo(ports_.https, "https://");
  ASSERT_TRUE(fetch("/data/100000", 100000)) << failure_.message << " " << failure_.systemError;
  EXPECT_TRUE(content_ == web_test::pattern(100000));
}

TEST_F(WebDownload, HttpsFromAnUntrustedRootIsRefusedWithTheSystemsText) {
  connectTo(ports_.untrusted, "https://");
  EXPECT_FALSE(fetch("/data/100", 100));
  // Windows names the root invalid; Wine, finding no root, the revocation check failed.
  const std::vector<uint32_t> certificateErrors = {ERROR_INTERNET_INVALID_CA, ERROR_INTERNET_SEC_CERT_REV_FAILED,
                                                   ERROR_INTERNET_SEC_INVALID_CERT};
  EXPECT_NE(certificateErrors.end(),
            std::find(certificateErrors.begin(), certificateErrors.end(), failure_.systemError))
      << failure_.systemError;
  // Wine has no text for these codes: then the installer's own.
  std::string systemText = installer::internetErrorText(failure_.systemError);
  EXPECT_EQ(systemText.empty() ? texts::installerText(kInstallerTextInternetInit) : systemText, failure_.message);
}

TEST(WebConnect, AddressThatNamesNoServerFailsTheConnection) {
  for (const char* address : {"", "127.0.0.1:http", "https://", "host:0"}) {
    WinInetSource source;
    WebFailure failure;
    EXPECT_EQ(-2, source.connect(address, &failure)) << address;
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INTERNET_INVALID_URL), failure.systemError) << address;
    EXPECT_FALSE(failure.message.empty()) << address;
  }
}

TEST(WebConnect, DownloadWithoutConnectionFails) {
  WinInetSource source;
  int64_t size = 5;
  std::string content;
  WebFailure failure;
  EXPECT_FALSE(source.download("/data/5", &size, &content, nullptr, 0, 100, &failure));
  EXPECT_FALSE(failure.message.empty());
}

}  // namespace
