// The event log writer: each string of an entry cut to the longest that
// ReportEvent takes, with the mark, so that no entry is refused for its
// length. Wine enforces no limit, so the cut is checked at its boundaries,
// and what the writers hand to ReportEventA and ReportEventW is taken from
// the calls themselves: the test replaces its own imports of them.
#include "win/EventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/RunTexts.h"
#include "support/ImportReplacement.h"

namespace {

constexpr size_t kRoom = kEventStringLimit - kEventCutMark.size();
const std::string kMark(kEventCutMark);
const std::wstring kWideMark(kEventCutMark.begin(), kEventCutMark.end());

// A Shift-JIS character (Hiragana a): a lead byte, then its trail byte.
constexpr char kDoubleByte[] = "\x82\xa0";
constexpr UINT kShiftJis = 932;

struct AnsiCase {
  const char* name;
  std::string text;
  size_t kept;
};

TEST(EventStringKept, AnsiTextIsKeptWithinTheLimitAndCutBeforeADoubleByteCharacter) {
  // Single bytes up to the room, then one double-byte character that either
  // ends at the room or would cross it.
  const std::string crossing = std::string(kRoom - 1, 'a') + kDoubleByte + std::string(500, 'b');
  const std::string ending = std::string(kRoom - 2, 'a') + kDoubleByte + std::string(500, 'b');
  // A trail byte may look like a lead byte ("\x82\x82"): only a walk from the
  // start tells them apart.
  std::string pairs;
  while (pairs.size() < kEventStringLimit + 10) pairs += "\x82\x82";
  const std::vector<AnsiCase> cases = {
      {"empty", "", 0},
      {"at the limit", std::string(kEventStringLimit, 'a'), kEventStringLimit},
      {"at the limit, a lead byte last", std::string(kEventStringLimit - 1, 'a') + "\x82",
       kEventStringLimit},
      {"one beyond", std::string(kEventStringLimit + 1, 'a'), kRoom},
      {"far beyond", std::string(100000, 'a'), kRoom},
      {"a character across the room's end", crossing, kRoom - 1},
      {"a character at the room's end", ending, kRoom},
      {"pairs whose trail bytes are lead bytes", pairs, kRoom - kRoom % 2},
  };
  for (const AnsiCase& c : cases) {
    EXPECT_EQ(EventStringKept(c.text, kShiftJis), c.kept) << c.name;
  }
  // In a single-byte code page the same bytes are characters of their own.
  EXPECT_EQ(EventStringKept(crossing, 1252), kRoom);
}

TEST(EventStringKept, WideTextIsKeptWithinTheLimitAndCutBeforeASurrogatePair) {
  const std::wstring pair = L"\xd83d\xde00";  // one character beyond the BMP
  struct WideCase {
    const char* name;
    std::wstring text;
    size_t kept;
  };
  const std::vector<WideCase> cases = {
      {"empty", L"", 0},
      {"at the limit", std::wstring(kEventStringLimit, L'a'), kEventStringLimit},
      {"at the limit, a pair last", std::wstring(kEventStringLimit - 2, L'a') + pair,
       kEventStringLimit},
      {"one beyond", std::wstring(kEventStringLimit + 1, L'a'), kRoom},
      {"a pair across the room's end",
       std::wstring(kRoom - 1, L'a') + pair + std::wstring(500, L'b'), kRoom - 1},
      {"a pair at the room's end", std::wstring(kRoom - 2, L'a') + pair + std::wstring(500, L'b'),
       kRoom},
  };
  for (const WideCase& c : cases) {
    EXPECT_EQ(EventStringKept(c.text), c.kept) << c.name;
  }
}

// What the writers handed to the system, string by string.
std::vector<std::string> ansiStrings;
std::vector<std::wstring> wideStrings;

using ReportEventAFunction = BOOL(WINAPI*)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCSTR*,
                                           LPVOID);
using ReportEventWFunction = BOOL(WINAPI*)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCWSTR*,
                                           LPVOID);
ReportEventAFunction realReportEventA = nullptr;
ReportEventWFunction realReportEventW = nullptr;

BOOL WINAPI RecordReportEventA(HANDLE source, WORD type, WORD category, DWORD id, PSID user,
                               WORD count, DWORD dataSize, LPCSTR* strings, LPVOID data) {
  for (WORD i = 0; i < count; ++i) ansiStrings.emplace_back(strings[i]);
  return realReportEventA(source, type, category, id, user, count, dataSize, strings, data);
}

BOOL WINAPI RecordReportEventW(HANDLE source, WORD type, WORD category, DWORD id, PSID user,
                               WORD count, DWORD dataSize, LPCWSTR* strings, LPVOID data) {
  for (WORD i = 0; i < count; ++i) wideStrings.emplace_back(strings[i]);
  return realReportEventW(source, type, category, id, user, count, dataSize, strings, data);
}

class EventEntries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    realReportEventA = ReplaceImportOf("advapi32.dll", "ReportEventA", &RecordReportEventA);
    realReportEventW = ReplaceImportOf("advapi32.dll", "ReportEventW", &RecordReportEventW);
  }
  static void TearDownTestSuite() {
    ReplaceImportOf("advapi32.dll", "ReportEventA", realReportEventA);
    ReplaceImportOf("advapi32.dll", "ReportEventW", realReportEventW);
  }
  void SetUp() override {
    ASSERT_NE(realReportEventA, nullptr);
    ASSERT_NE(realReportEventW, nullptr);
    ansiStrings.clear();
    wideStrings.clear();
  }
};

constexpr unsigned long kWarning = 0x80000005;

TEST_F(EventEntries, AnAnsiStringBeyondTheLimitIsCutWithTheMarkAndOneWithinItStaysWhole) {
  const std::string atTheLimit(kEventStringLimit, 'a');
  WriteEventEntry("Quillory", kWarning, atTheLimit);
  WriteEventEntry("Quillory", kWarning, atTheLimit + "b");
  WriteEventEntry("Quillory", kWarning, "kurz");
  ASSERT_EQ(ansiStrings.size(), 3u);
  EXPECT_TRUE(ansiStrings[0] == atTheLimit) << ansiStrings[0].size();
  EXPECT_TRUE(ansiStrings[1] == std::string(kRoom, 'a') + kMark) << ansiStrings[1].size();
  EXPECT_EQ(ansiStrings[1].size(), kEventStringLimit);
  EXPECT_EQ(ansiStrings[2], "kurz");
}

TEST_F(EventEntries, AWideStringBeyondTheLimitIsCutWithTheMarkNeverInsideAPair) {
  const std::wstring text =
      std::wstring(kRoom - 1, L'a') + L"\xd83d\xde00" + std::wstring(500, L'b');
  WriteEventEntry(L"Quillory", kWarning, text);
  WriteEventEntry(L"Quillory", kWarning, std::wstring(kEventStringLimit, L'a'));
  ASSERT_EQ(wideStrings.size(), 2u);
  EXPECT_TRUE(wideStrings[0] == std::wstring(kRoom - 1, L'a') + kWideMark) << wideStrings[0].size();
  EXPECT_TRUE(wideStrings[1] == std::wstring(kEventStringLimit, L'a')) << wideStrings[1].size();
}

// The error end's entry with a box text longer than an entry takes: put
// together without the heap, it keeps its start, and the writer cuts it
// with the mark.
TEST_F(EventEntries, TheErrorEndsEntryWithAVeryLongBoxTextIsCutNotLost) {
  const std::string box(40000, 'x');
  const RunFailedEventText text(box, "C:\\Q\\Logs\\270105010203.error.txt",
                                "Befehl: ", "C:\\Q\\dump.exe");
  EXPECT_EQ(text.View().size(), kEventStringLimit + 1);
  WriteEventEntry("Quillory", 0xC0000002, text.View());
  ASSERT_EQ(ansiStrings.size(), 1u);
  const std::string head = "Sicherung mit Fehler beendet.\r\n";
  EXPECT_TRUE(ansiStrings[0] == head + std::string(kRoom - head.size(), 'x') + kMark)
      << ansiStrings[0].size();
}

TEST(RunFailedEventText, NamesTheRecordOrItsAbsenceAndTheProgramOnALineOfItsOwn) {
  EXPECT_EQ(RunFailedEventText("Fehler.", "", "Befehl: ", "").View(),
            "Sicherung mit Fehler beendet.\r\nFehler.\r\nAusgabe bis zum Fehler: nicht "
            "gespeichert");
  EXPECT_EQ(
      RunFailedEventText("Fehler.", "C:\\Q\\Logs\\a.error.txt", "Befehl: ", "C:\\b.exe").View(),
      "Sicherung mit Fehler beendet.\r\nFehler.\r\nAusgabe bis zum Fehler: "
      "C:\\Q\\Logs\\a.error.txt\r\nBefehl: C:\\b.exe");
}

}  // namespace
