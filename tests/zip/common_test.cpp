// The pieces of archive/common the zip engine brought: item lists, path texts, the
// percent rules, the message display, the first-failure rule and the per-thread state.
#include <gtest/gtest.h>

#include <string.h>

#include <thread>

#include "archive/common/engine_threads.h"
#include "archive/common/first_failure.h"
#include "archive/common/item_list.h"
#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "platform/platform.h"

namespace {

// Each call to next fills a buffer of size bytes, and the item ends at its first NUL. The default
// 4096 matches the zip engine's buffer. The loop runs until next reports no more items.
std::vector<std::string> items(const char* list, size_t size = 4096) {
  std::vector<std::string> out;
  archive::ItemListReader reader(list);
  std::vector<char> item(size);
  while (reader.next(item.data(), item.size())) out.push_back(item.data());
  return out;
}

}  // namespace

TEST(ItemList, BlanksSeparateOutsideQuotes) {
  struct Case {
    const char* list;
    std::vector<std::string> expected;
  } cases[] = {
      {"\"C:\\My Files\\a.txt\" \"C:\\b.txt\"", {"C:\\My Files\\a.txt", "C:\\b.txt"}},
      {"a.txt b.txt", {"a.txt", "b.txt"}},
      {"  a.txt   b.txt  ", {"a.txt", "b.txt"}},
      {"pre\"fix mid\"dle", {"prefix middle"}},
      {"\"unclosed item", {"unclosed item"}},
      {"\"\" x", {"", "x"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, items(c.list)) << c.list;
  // A null list yields no items, just like an empty one.
  EXPECT_EQ(std::vector<std::string>{}, items(nullptr));
  // An item is cut to the buffer: the zip engine's is 4096 bytes, so 4095 remain.
  std::string longItem(5000, 'x');
  EXPECT_EQ(std::vector<std::string>{std::string(4095, 'x')}, items(longItem.c_str()));
  EXPECT_TRUE(archive::quotesBalanced("\"a b\" c"));
  EXPECT_FALSE(archive::quotesBalanced("\"a b c"));
}

TEST(PathText, CopiesComparesAndCuts) {
  char out[16];
  // The surrounding quotes are dropped and slashes become backslashes. The return value 8 is the
  // length of the copied path.
  EXPECT_EQ(8u, archive::copyRecordPath("\"C:/a/b.z\"", out, sizeof out));
  EXPECT_STREQ("C:\\a\\b.z", out);
  // 18 input characters into a 16-byte buffer: 15 are kept, and that count is returned.
  EXPECT_EQ(15u, archive::copyRecordPath("0123456789abcdefgh", out, sizeof out));
  // Case folding also covers bytes above 0x7f: 0xC9 and 0xE9 compare equal. The pair on the next
  // line is not folded.
  EXPECT_TRUE(archive::equalNoCase("Caf\xc9.TXT", "caf\xe9.txt"));
  EXPECT_FALSE(archive::equalNoCase("\xd7", "\xf7"));  // times and division signs
  EXPECT_LT(archive::compareNoCase("a", "B"), 0);
  EXPECT_TRUE(archive::endsWithNoCase("x.ZIP", ".zip"));
  EXPECT_FALSE(archive::endsWithNoCase("zip", ".zip"));
  EXPECT_STREQ("c.txt", archive::lastComponent("a\\b/c.txt"));
  // The mappings above 0x7f are not a fixed offset: 0x8A lowers to 0x9A, and 0xFF uppers to 0x9F.
  EXPECT_EQ('\x9a', archive::lowerAnsi('\x8a'));
  EXPECT_EQ('\x9f', archive::upperAnsi('\xff'));
}

TEST(FirstFailure, TheFirstReportWinsAndItsDetailIsCut) {
  // The detail buffer is 8 bytes, which holds 7 characters and a terminator. Each set returns the
  // code that is kept. Code 0 records nothing, and the detail "abc" plus "defghij" is joined, then
  // cut.
  archive::FirstFailure<8> failure;
  EXPECT_EQ(0, failure.set(0, "not a failure"));
  EXPECT_FALSE(failure.failed());
  EXPECT_EQ(28, failure.set(28, "abc", "defghij"));
  EXPECT_STREQ("abcdefg", failure.detail);  // detail and name cut to 7 bytes
  // A second failure does not replace the first: 28 is still returned. Only clear opens the slot
  // again, and after it a null detail is stored as an empty text.
  EXPECT_EQ(28, failure.set(39, "later"));
  EXPECT_STREQ("abcdefg", failure.detail);
  failure.clear();
  EXPECT_EQ(39, failure.set(39, nullptr));
  EXPECT_STREQ("", failure.detail);
}

TEST(Percent, MajorAndMinorRules) {
  struct Case {
    uint64_t done, total;
    uint32_t major, minor;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 4, 25, 25},
      {4, 4, 100, 100},
      {5, 4, 100, 100},                          // capped
      {1, 3, 33, 33},
      {150000, 200000, 75, 75},                  // above 100000: done / (total / 100)
      {199999, 200001, 99, 99},
      {3000000000u, 4000000000u, 75, 75},        // the product would overflow 32 bits
  };
  for (const Case& c : cases) {
    // majorPercent takes 32-bit counts. A total of 0 gives 0. For 150000 of 200000: 150000 /
    // (200000 / 100) = 150000 / 2000 = 75. For 199999 of 200001: 199999 / 2000 = 99, because
    // integer division truncates.
    EXPECT_EQ(c.major, archive::majorPercent(static_cast<uint32_t>(c.done), static_cast<uint32_t>(c.total))) << c.done;
    EXPECT_EQ(c.minor, archive::minorPercent(c.done, c.total)) << c.done;
  }
  EXPECT_EQ(50u, archive::minorPercent(1ull << 40, 1ull << 41));
  // minorPercent takes 64-bit counts. Multiplying 2^62 by 100 would overflow even 64 bits, yet the
  // result is still 50.
  EXPECT_EQ(50u, archive::minorPercent(1ull << 62, 1ull << 63));
}

namespace {

struct Seen {
  std::vector<uint32_t> types;
  int32_t answer = IDOK;
  std::string replacement;
};

// Records every message type the callback receives. It writes the replacement only into
// text-lookup messages, and only when one is set. It returns the same chosen answer for every
// message.
int32_t ARCHIVE_CALLBACK display(uint32_t type, uint32_t, int32_t, int32_t, char* text, const char*, void* data) {
  Seen* seen = static_cast<Seen*>(data);
  seen->types.push_back(type);
  if (type == archive::kMessageTextLookup && !seen->replacement.empty()) strcpy(text, seen->replacement.c_str());
  return seen->answer;
}

}  // namespace

TEST(MessageDisplay, TheCallbackAnswersWhenItsAnswerFitsTheButtons) {
  struct Case {
    uint32_t style;
    int32_t answer;
    bool fits;
  } cases[] = {
      {MB_OK, IDOK, true},          {MB_OK, IDCANCEL, false},        {MB_OKCANCEL, IDCANCEL, true},
      {MB_YESNO, IDYES, true},      {MB_YESNO, IDCANCEL, false},     {MB_YESNOCANCEL, IDCANCEL, true},
      {MB_ABORTRETRYIGNORE, IDIGNORE, true}, {MB_RETRYCANCEL, IDRETRY, true}, {MB_RETRYCANCEL, IDOK, false},
  };
  // An answer fits only if it names one of the style's buttons. For example, IDCANCEL does not fit
  // MB_OK, but it does fit MB_OKCANCEL.
  for (const Case& c : cases) EXPECT_EQ(c.fits, archive::answerFitsStyle(c.answer, c.style)) << c.style;

  Seen seen;
  archive::MessageDisplay d;
  d.callback = display;
  d.userData = &seen;
  seen.answer = IDNO;
  EXPECT_EQ(IDNO, archive::showMessage(d, archive::kMessageWarning, MB_YESNO, 0, 0, "text", "caption"));
  // An answer outside the buttons falls back to a box (on Linux: its default button);
  // a volume-ready message shows no box and answers -1.
  // (Linux only: under Windows the box would wait for a click.)
  seen.answer = 42;
#ifndef _WIN32
  testing::internal::CaptureStderr();
  // MB_DEFBUTTON2 makes the second button, No, the default that the fallback returns. The fallback
  // writes "caption: text" to stderr.
  EXPECT_EQ(IDNO, archive::showMessage(d, archive::kMessageWarning, MB_YESNO | MB_DEFBUTTON2, 0, 0, "t", "c"));
  EXPECT_EQ("c: t\n", testing::internal::GetCapturedStderr());
#endif
  EXPECT_EQ(-1, archive::showMessage(d, archive::kMessageFileReady, MB_OK, 0, 0, "a.zip", "c"));
}

TEST(MessageDisplay, TheLookupOffersEveryTextForReplacement) {
  Seen seen;
  archive::MessageDisplay d;
  char buffer[archive::kMessageTextSize];
  // With no callback set, the lookup copies the given default text unchanged.
  archive::lookupText(d, 256 + 12, "Nothing to do!", buffer);
  EXPECT_STREQ("Nothing to do!", buffer);
  d.callback = display;
  d.userData = &seen;
  seen.replacement = "Rien a faire !";
  archive::lookupText(d, 256 + 12, "Nothing to do!", buffer);
  EXPECT_STREQ("Rien a faire !", buffer);
  // Only the second lookup had a callback, and it made exactly one call, of lookup type.
  EXPECT_EQ(std::vector<uint32_t>{archive::kMessageTextLookup}, seen.types);
}

namespace {

// Counts live contexts, so the test can check that detach destroys every context created by attach
// or currentOrCreate.
struct TestContext : archive::EngineContext {
  static int alive;
  TestContext() { ++alive; }
  ~TestContext() { --alive; }
};
int TestContext::alive = 0;

}  // namespace

TEST(EngineThreads, EachThreadHasItsOwnContextAndBusyFlag) {
  archive::EngineThreads<TestContext> threads;
  // Until startup runs, attach does nothing and returns 0.
  EXPECT_EQ(0, threads.attach());  // not started
  EXPECT_EQ(1, threads.startup(nullptr));
  EXPECT_EQ(1, threads.attach());
  TestContext* mine = threads.current();
  ASSERT_NE(nullptr, mine);
  EXPECT_EQ(1, threads.attach());  // an attached thread keeps its context
  EXPECT_EQ(mine, threads.current());
  {
    archive::BusyScope outer(mine);
    EXPECT_TRUE(outer.entered());
    archive::BusyScope inner(mine);
    // A nested scope on a context that is already busy does not enter. Only the outer scope clears
    // busy when it ends.
    EXPECT_FALSE(inner.entered());
    EXPECT_EQ(0, threads.detach());  // not under a running call
    std::thread other([&threads, mine] {
      // The new thread has no context until currentOrCreate makes one of its own. Its busy flag is
      // separate, so its scope enters even while the main thread's context is busy.
      EXPECT_EQ(nullptr, threads.current());
      TestContext* theirs = threads.currentOrCreate();
      EXPECT_NE(mine, theirs);
      {
        archive::BusyScope busy(theirs);  // another thread is not blocked
        EXPECT_TRUE(busy.entered());
      }
      EXPECT_EQ(1, threads.detach());
    });
    other.join();
  }
  // Leaving the outer scope cleared the flag, which lets detach succeed now that it returned 0
  // earlier.
  EXPECT_FALSE(mine->busy);
  EXPECT_EQ(1, threads.detach());
  EXPECT_EQ(0, TestContext::alive);
  EXPECT_EQ(1, threads.shutdown());
}
