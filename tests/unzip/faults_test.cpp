// Failures injected at every step of an extraction: memory, opens, reads, writes,
// seeks and closes.
// Each failing run ends with the engine's code and message, leaks nothing (the
// sanitizers watch), and leaves no partly written file behind: a member that fails
// is deleted as after a full disk.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::fileMember;

namespace {

// One kind of call made to fail from the nth on, and what the engine must answer.
struct Fault {
  const char* kind;
  void (*arm)(int n);
  // Every final message the sweep must show (the destination written as "<out>").
  std::set<std::string> messages;
};

std::string withoutDestination(std::string text, const std::string& destination) {
  const size_t at = text.find(destination);
  if (at != std::string::npos) text.replace(at, destination.size(), "<out>");
  return text;
}

}  // namespace

TEST(UnzipFaults, EveryStepOfAnExtractionFailsCleanly) {
  // A stored member, then a deflated one that takes several reads and buffers.
  const std::string small = "a small stored file", big = unzip_test::largeData(300000);
  ArchiveFolder folder({unzip_test::directoryMember("dir/"), fileMember("dir/small.txt", small, 0),
                        fileMember("dir/big.bin", big, 8)});
  const std::string error = "Varnok UnZIP Error: ";
  const std::string readProblem = error + "File not found (Problem reading ZIP file)\n";
  const std::set<std::string> createFailed = {error + "Error creating output file (<out>\\small.txt)\n",
                                              error + "Error creating output file (<out>\\big.bin)\n"};
  const Fault faults[] = {
      {"memory", [](int n) { platform::faultFailAllocations(n); },
       {error + "Out of memory (Error allocating memory from local heap)\n",
        error + "Out of memory (dir/big.bin)\n"}},  // the decoder's window, taken at its first run
      {"read", [](int n) { platform::faultFailReads(n, platform::kErrOther); }, {readProblem}},
      {"seek", [](int n) { platform::faultFailSeeks(n, platform::kErrOther); }, {readProblem}},
      {"close", [](int n) { platform::faultFailCloses(n, platform::kErrOther); }, createFailed},
      {"open", [](int n) { platform::faultFailOpens(n, platform::kErrOther); },
       {error + "File not found (Problem opening ZIP file)\n", *createFailed.begin(), *createFailed.rbegin()}},
      {"write", [](int n) { platform::faultFailWrites(n, platform::kErrDiskFull); },
       {error + "Disk full (<out>\\small.txt)\n", error + "Disk full (<out>\\big.bin)\n"}},
  };
  for (const Fault& fault : faults) {
    std::set<std::string> seen;
    int32_t code = -1;
    for (int n = 0; n < 100 && code != 0; ++n) {
      const std::string name = fault.kind + std::to_string(n);
      const std::string destination = folder.path(name);
      UNZIPCMDSTRUCT record = unzip_test::installerRecord(UNZIP_EXTRACT, folder.archive());
      record.lpszFilespec = "*.*";
      record.lpszDestination = destination.c_str();
      unzip_test::MessageLog messages;
      messages.attach(&record);
      fault.arm(n);
      code = unzipExecute(&record);
      platform::faultReset();

      const std::vector<std::string> files = folder.tree(name);
      if (code == 0) {
        EXPECT_EQ((std::vector<std::string>{name + "\\big.bin", name + "\\small.txt"}), files) << fault.kind;
        EXPECT_EQ(big, veld_test::readFile(folder.path(name + "\\big.bin"))) << fault.kind;
        break;
      }
      // The message names the code returned.
      const std::string message = messages.lastError();
      EXPECT_EQ(0u, message.find(error + unzipErrorText(code) + " (")) << fault.kind << " " << n << ": " << message;
      seen.insert(withoutDestination(message, destination));
      // What is there is whole: the member that failed was deleted.
      for (const std::string& file : files) {
        const std::string content = veld_test::readFile(folder.path(file));
        EXPECT_TRUE(content == small || content == big) << fault.kind << " " << n << " " << file;
      }
    }
    EXPECT_EQ(0, code) << fault.kind;
    EXPECT_EQ(fault.messages, seen) << fault.kind;
  }
}
