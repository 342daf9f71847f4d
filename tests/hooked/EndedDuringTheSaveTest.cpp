// A night ended from outside while the program saves its log, as Task
// Scheduler's time limit, taskkill /F or a power cut end it, after a command
// printed hundreds of MiB: no .log of any size, so that a morning's check for
// the night's log never takes a cut one for a whole night, and no ID 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HookedRun.h"

namespace {

constexpr unsigned long long kMiB = 1024 * 1024;

TEST(EndedFromOutside, WhileTheLogIsSavedLeavesNoLogAndNoCompletedEntry) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]",
                       "a=" + FixtureCommand("write_bulk", std::to_string(300 * kMiB) + " 100")}));
  ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
  RunningQuillory program(folder, Options("RecordEvents", ""));
  // The end comes as soon as the save shows in Logs, whatever name it writes
  // under: 300 MiB take a good part of a second to write.
  ASSERT_TRUE(WaitUntil(
      [&] { return !FileNames(folder / "Logs\\*").empty() || !program.Running(); }, kRunWait));
  ASSERT_TRUE(program.Running()) << "the run was over before the test saw its save";
  program.Terminate();

  EXPECT_EQ(folder.LogFiles(), std::vector<std::string>{});
  EXPECT_EQ(folder.ErrorRecords(), std::vector<std::string>{});
  // What the save had written may stay, under its partial name alone.
  for (const std::string& name : FileNames(folder / "Logs\\*")) {
    const std::string ending = "." + std::to_string(program.ProcessId()) + ".log.partial";
    ASSERT_GT(name.size(), ending.size());
    EXPECT_EQ(name.substr(name.size() - ending.size()), ending) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789"), 12u) << name;
  }
  EXPECT_EQ(Events(folder), "");
}

}  // namespace
