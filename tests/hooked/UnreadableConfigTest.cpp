// A system.ini that is there but cannot be read, through the real program:
// the test holds it open without sharing while the program starts, as an
// editor in the middle of saving or a backup agent may. The profile service
// would read it as a missing file, an empty run reported complete; the
// program ends in an error that names the file instead, before any command
// runs. A file that is not there still makes an empty run with its log. A
// hook records the entries (events.txt).
#include <gtest/gtest.h>

#include <string>

#include "HookedRun.h"
#include "support/InvisibleStation.h"
#include "support/Quillory.h"
#include "win/OwnedHandle.h"

namespace {

// A command that would print two lines.
void WriteOneCommand(const QuilloryFolder& folder) {
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20")}));
}

// system.ini held as a program that lets nobody else open it holds it.
OwnedHandle HoldWithoutSharing(const QuilloryFolder& folder) {
  OwnedHandle held(CreateFileA((folder / "system.ini").c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(held) << GetLastError();
  return held;
}

std::string HeldBoxText(const QuilloryFolder& folder) {
  return CannotOpenText(folder / "system.ini", ERROR_SHARING_VIOLATION) + ".";
}

// On the desktop: the box with the file's name and the reason, the record and
// the entry before it, then the window, which stays, empty: the command never
// ran. Closed, the program ends with 0, and no log was written.
TEST(UnreadableConfig, HeldOpenOnTheDesktopIsAnErrorEndWithItsBoxAndTheWindowStays) {
  QuilloryFolder folder;
  WriteOneCommand(folder);
  const OwnedHandle held = HoldWithoutSharing(folder);
  RunningQuillory program(folder, Options("RecordEvents", ""));
  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr) << "no box";
  EXPECT_EQ(box.text, HeldBoxText(folder));
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(folder.OnlyErrorRecord(), box.text + "\r\n");
  EXPECT_EQ(Events(folder), ErrorEntry(box.text, folder / "Logs\\" + folder.ErrorRecords()[0]));
  RunningQuillory::Dismiss(box);
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(LoggerOf(form)), "");
  EXPECT_FALSE(program.WaitForExit(1000)) << "the window did not stay";
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kWindowWait, 0));
  EXPECT_TRUE(folder.LogFiles().empty());
  EXPECT_EQ(folder.ErrorRecords().size(), 1u);
}

class UnreadableConfigUnattended : public testing::Test {
 protected:
  InvisibleStation station_;
};

// Nobody there: no box, the record and the entry, exit code 1, no log.
TEST_F(UnreadableConfigUnattended, HeldOpenEndsWithTheRecordTheEntryAndExitCodeOne) {
  QuilloryFolder folder;
  WriteOneCommand(folder);
  const OwnedHandle held = HoldWithoutSharing(folder);
  RunningQuillory program(folder, Options("RecordEvents", station_.Desktop()));
  // Seconds, where a box would wait for ever.
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, 20000, 1));
  EXPECT_TRUE(folder.LogFiles().empty());
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(folder.OnlyErrorRecord(), HeldBoxText(folder) + "\r\n");
  if (HooksReach(station_.Desktop())) {
    EXPECT_EQ(Events(folder),
              ErrorEntry(HeldBoxText(folder), folder / "Logs\\" + folder.ErrorRecords()[0]));
  }
}

// Not there at all: what it always was, an empty run with its empty log, the
// entry of a complete run and exit code 0.
TEST_F(UnreadableConfigUnattended, AbsentIsAnEmptyCompleteRunWithItsLog) {
  QuilloryFolder folder;
  RunningQuillory program(folder, Options("RecordEvents", station_.Desktop()));
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kRunWait, 0));
  ASSERT_EQ(folder.LogFiles().size(), 1u);
  EXPECT_EQ(folder.OnlyLog(), "");
  EXPECT_TRUE(folder.ErrorRecords().empty());
  if (HooksReach(station_.Desktop())) {
    EXPECT_EQ(Events(folder), CompletedEntry(folder / "Logs\\" + folder.LogFiles()[0]));
  }
}

}  // namespace
