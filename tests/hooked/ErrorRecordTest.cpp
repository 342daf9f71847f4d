// The error file through the real program: whole or absent, and never in the
// place of another, on the desktop and in a window station nobody sees. A
// hook records the entries (events.txt).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HookedRun.h"
#include "support/InvisibleStation.h"
#include "support/Quillory.h"

namespace {

enum class Place { Desktop, NobodyThere };

std::string PlaceName(Place place) {
  return place == Place::Desktop ? "Desktop" : "NobodyThere";
}

// Where the program runs: the test's desktop, or a station of its own.
class Where {
 public:
  explicit Where(Place place)
      : place_(place),
        station_(place == Place::NobodyThere ? std::make_unique<InvisibleStation>() : nullptr) {}
  Place Is() const { return place_; }
  std::string Desktop() const { return station_ ? station_->Desktop() : std::string(); }

 private:
  Place place_;
  std::unique_ptr<InvisibleStation> station_;
};

// Sees a run of WriteFailingIni to its end as a user would, or as nobody
// does: on the desktop its one box and then the window with the two lines,
// which the test closes, and exit code 0; where nobody sees it, no box and an
// end by itself with exit code 1. Either way no log.
void SeeTheErrorEnd(const QuilloryFolder& folder, const std::string& hook, const Where& where) {
  RunningQuillory program(folder, Options(hook, where.Desktop()));
  const ProgramEnd end = program.SeeToTheEnd(kRunWait, AfterTheBox::ReadAndClose);
  ASSERT_FALSE(end.hung);
  if (where.Is() == Place::Desktop) {
    EXPECT_EQ(end.errorBoxes, std::vector<std::string>{FileNotFoundBoxText()});
    EXPECT_EQ(end.windowText, kTwoLines);
    EXPECT_TRUE(end.closedByTest);
    EXPECT_EQ(end.exitCode, 0u);
  } else {
    EXPECT_TRUE(end.errorBoxes.empty());
    EXPECT_EQ(end.exitCode, 1u);
  }
  EXPECT_TRUE(folder.LogFiles().empty());
}

class ErrorRecordOfTheRun : public testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    if (!HooksReach(where_.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  }
  Where where_{GetParam()};
};

// The write after the first fails, as on a disk that has just become full:
// what was written goes again, and the entry says the output was not saved.
TEST_P(ErrorRecordOfTheRun, WhoseSecondWriteFailsIsDeletedAndNotNamed) {
  QuilloryFolder folder(CopyTool::Missing);
  WriteFailingIni(folder);
  ASSERT_NO_FATAL_FAILURE(SeeTheErrorEnd(folder, "FailSecondWrite", where_));
  EXPECT_EQ(FileNames(folder / "Logs\\*"), std::vector<std::string>{});
  EXPECT_EQ(Events(folder), ErrorEntry(FileNotFoundBoxText(), "nicht gespeichert"));
}

// yymmddhhnnss of the local time `seconds` from now.
std::string StampFromNow(int seconds) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME time;
  SystemTimeToFileTime(&now, &time);
  ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
  ticks.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000);
  time = FILETIME{ticks.LowPart, ticks.HighPart};
  SYSTEMTIME then;
  FileTimeToSystemTime(&time, &then);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u", then.wYear % 100u,
                unsigned{then.wMonth}, unsigned{then.wDay}, unsigned{then.wHour},
                unsigned{then.wMinute}, unsigned{then.wSecond});
  return stamp;
}

struct TakenCase {
  Place place;
  // The names taken in every second: the plain one, then -2 and on.
  int taken;
};

class ErrorRecordBesideOthers : public testing::TestWithParam<TakenCase> {
 protected:
  void SetUp() override {
    if (!HooksReach(where_.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  }
  Where where_{GetParam().place};
};

// Records of other runs under every name of the seconds the run may end in:
// the run's own takes the next number, and theirs stay as they were.
TEST_P(ErrorRecordBesideOthers, TakesTheNextNumberOfItsSecond) {
  QuilloryFolder folder(CopyTool::Missing);
  WriteFailingIni(folder);
  ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
  const int taken = GetParam().taken;
  auto numbered = [](int number) { return number < 2 ? "" : "-" + std::to_string(number); };
  std::set<std::string> others;
  for (int second = -1; second <= 180; ++second) {
    for (int number = 1; number <= taken; ++number) {
      const std::string name = StampFromNow(second) + numbered(number) + ".error.txt";
      WriteBytes(folder / "Logs\\" + name, "earlier: " + name);
      others.insert(name);
    }
  }
  ASSERT_NO_FATAL_FAILURE(SeeTheErrorEnd(folder, "RecordEvents", where_));
  std::vector<std::string> own;
  for (const std::string& name : folder.ErrorRecords()) {
    if (others.count(name) == 0) {
      own.push_back(name);
    } else {
      EXPECT_EQ(ReadBytes(folder / "Logs\\" + name), "earlier: " + name);
    }
  }
  ASSERT_EQ(own.size(), 1u);
  const std::string suffix = numbered(taken + 1) + ".error.txt";
  ASSERT_GT(own[0].size(), suffix.size());
  EXPECT_EQ(own[0].substr(own[0].size() - suffix.size()), suffix) << own[0];
  EXPECT_EQ(others.count(own[0].substr(0, own[0].size() - suffix.size()) + ".error.txt"), 1u)
      << own[0] << " is not of a second the others were made for";
  EXPECT_EQ(folder.ErrorRecords().size(), others.size() + 1);
  EXPECT_EQ(ReadBytes(folder / "Logs\\" + own[0]), kTwoLines + FileNotFoundBoxText() + "\r\n");
  EXPECT_EQ(Events(folder), ErrorEntry(FileNotFoundBoxText(), folder / "Logs\\" + own[0]));
}

class RefusedLogName : public testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    if (!HooksReach(where_.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  }
  Where where_{GetParam()};
};

// A folder under the log's name in every second the run may end in: the log
// cannot be given its name, and the run ends in an error whose text names
// the log and the system's reason, with its record and ID 2; the whole log
// waits under its partial name.
TEST_P(RefusedLogName, IsAnErrorEndNamingTheLogAndTheReason) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20")}));
  ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
  for (int second = -1; second <= 180; ++second)
    ASSERT_TRUE(
        CreateDirectoryA((folder / "Logs\\" + StampFromNow(second) + ".log").c_str(), nullptr));
  RunningQuillory program(folder, Options("RecordEvents", where_.Desktop()));
  const ProgramEnd end = program.SeeToTheEnd(kRunWait, AfterTheBox::ReadAndClose);
  ASSERT_FALSE(end.hung);

  const std::vector<std::string> partial = FileNames(folder / "Logs\\*.log.partial");
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(ReadBytes(folder / "Logs\\" + partial[0]), kTwoLines);
  const std::string log = folder / "Logs\\" + partial[0].substr(0, 12) + ".log";
  EXPECT_TRUE(IsFolder(log));
  const std::string box = "Datei \"" + log + "\" kann nicht gespeichert werden. " +
                          SystemErrorText(ERROR_ACCESS_DENIED) + ".";
  if (where_.Is() == Place::Desktop) {
    EXPECT_EQ(end.errorBoxes, std::vector<std::string>{box});
    EXPECT_EQ(end.windowText, kTwoLines);
    EXPECT_EQ(end.exitCode, 0u);
  } else {
    EXPECT_TRUE(end.errorBoxes.empty());
    EXPECT_EQ(end.exitCode, 1u);
  }
  EXPECT_EQ(folder.LogFiles(), std::vector<std::string>{});
  const std::vector<std::string> records = folder.ErrorRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(ReadBytes(folder / "Logs\\" + records[0]), kTwoLines + box + "\r\n");
  EXPECT_EQ(Events(folder), ErrorEntry(box, folder / "Logs\\" + records[0]));
}

class ErrorRecordsOfTwoRuns : public testing::TestWithParam<Place> {
 protected:
  Where where_{GetParam()};
};

// Two runs of one folder at once, as two tasks of one program folder start:
// two records, each whole, whether or not they end in the same second. No
// hook, so that it runs in a station of its own on Windows too.
TEST_P(ErrorRecordsOfTwoRuns, AtOnceAreTwoWholeRecords) {
  QuilloryFolder folder(CopyTool::Missing);
  WriteFailingIni(folder);
  RunningQuillory first(folder, Options("", where_.Desktop()));
  RunningQuillory second(folder, Options("", where_.Desktop()));
  const std::vector<ProgramEnd> ends = RunningQuillory::SeeToTheEnd({&first, &second});
  for (const ProgramEnd& end : ends) {
    EXPECT_FALSE(end.hung);
    EXPECT_EQ(end.exitCode, where_.Is() == Place::Desktop ? 0u : 1u);
  }
  const std::vector<std::string> records = folder.ErrorRecords();
  ASSERT_EQ(records.size(), 2u);
  for (const std::string& name : records)
    EXPECT_EQ(ReadBytes(folder / "Logs\\" + name), kTwoLines + FileNotFoundBoxText() + "\r\n")
        << name;
  // In one second, the later rename found the plain name taken.
  const std::string stamp = records[0].substr(0, 12);
  if (records[1].substr(0, 12) == stamp) {
    EXPECT_EQ(std::set<std::string>(records.begin(), records.end()),
              (std::set<std::string>{stamp + ".error.txt", stamp + "-2.error.txt"}));
  }
  EXPECT_EQ(FileNames(folder / "Logs\\*.partial"), std::vector<std::string>{});
}

std::string PlaceParamName(const testing::TestParamInfo<Place>& param) {
  return PlaceName(param.param);
}

INSTANTIATE_TEST_SUITE_P(Where, ErrorRecordOfTheRun,
                         testing::Values(Place::Desktop, Place::NobodyThere), PlaceParamName);

INSTANTIATE_TEST_SUITE_P(Where, RefusedLogName, testing::Values(Place::Desktop, Place::NobodyThere),
                         PlaceParamName);

INSTANTIATE_TEST_SUITE_P(Where, ErrorRecordsOfTwoRuns,
                         testing::Values(Place::Desktop, Place::NobodyThere), PlaceParamName);

INSTANTIATE_TEST_SUITE_P(Where, ErrorRecordBesideOthers,
                         testing::Values(TakenCase{Place::Desktop, 1}, TakenCase{Place::Desktop, 2},
                                         TakenCase{Place::NobodyThere, 1},
                                         TakenCase{Place::NobodyThere, 2}),
                         [](const testing::TestParamInfo<TakenCase>& param) {
                           return PlaceName(param.param.place) + "Taken" +
                                  std::to_string(param.param.taken);
                         });

// The drive that scripts/test.sh maps to a small tmpfs with room for the
// program when it runs as root, such as "U:"; empty when there is none.
std::string ProgramFullDisk() {
  char value[16];
  const DWORD length = GetEnvironmentVariableA("QUILLORY_PROGRAM_FULL_DISK", value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

ULONGLONG FreeBytes(const std::string& root) {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) ADD_FAILURE() << root;
  return available.QuadPart;
}

// QUILLORY_HOOK_FOLDER for the programs started while it lives: the hooks
// write their files into a scratch folder instead of the program's own.
class HookFolder {
 public:
  HookFolder() : path_(scratch_.Path() + "\\") {
    SetEnvironmentVariableA("QUILLORY_HOOK_FOLDER", path_.c_str());
  }
  ~HookFolder() { SetEnvironmentVariableA("QUILLORY_HOOK_FOLDER", nullptr); }
  HookFolder(const HookFolder&) = delete;
  HookFolder& operator=(const HookFolder&) = delete;
  std::string Events() const { return TryReadBytes(path_ + "events.txt").value_or(""); }

 private:
  ScratchFolder scratch_;
  std::string path_;
};

// The program folder on a disk without a byte free: the record's file is
// made, its first write fails, and it goes again. One test for both places,
// since both fill the one disk.
TEST(ErrorRecordOnAFullDisk, IsDeletedAndNotNamed) {
  const std::string drive = ProgramFullDisk();
  if (drive.empty()) {
    GTEST_SKIP() << "no full disk: scripts/test.sh maps a 2 MB tmpfs as "
                    "QUILLORY_PROGRAM_FULL_DISK only when it runs as root";
  }
  for (Place place : {Place::Desktop, Place::NobodyThere}) {
    SCOPED_TRACE(PlaceName(place));
    const Where where(place);
    if (!HooksReach(where.Desktop())) continue;
    const std::string path = drive + "\\run-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    {
      QuilloryFolder folder(path);
      ASSERT_TRUE(DeleteFileA((folder / "robocopy.exe").c_str()));
      WriteFailingIni(folder);
      ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
      WriteBytes(folder / "filler", std::string(static_cast<size_t>(FreeBytes(drive + "\\")), 'f'));
      ASSERT_EQ(FreeBytes(drive + "\\"), 0u);
      const HookFolder hooks;
      ASSERT_NO_FATAL_FAILURE(SeeTheErrorEnd(folder, "RecordEvents", where));
      EXPECT_EQ(FileNames(folder / "Logs\\*"), std::vector<std::string>{});
      EXPECT_EQ(hooks.Events(), ErrorEntry(FileNotFoundBoxText(), "nicht gespeichert"));
    }
    RemoveTree(path.substr(0, path.size() - 1));
  }
}

}  // namespace
