// The deletion on a real Logs folder, where the run cannot show it: the run's
// own log older than the others, a folder that cannot be listed, the
// temporary files of processes that run and of one that has ended.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "FolderContents.h"
#include "run/LogRetention.h"
#include "support/TestSupport.h"
#include "support/Platform.h"
#include "win/OwnedHandle.h"

namespace {

class KeepNewestLogsTest : public testing::Test {
 protected:
  KeepNewestLogsTest() : program(root.Path() + "\\"), logs(program + "Logs") {
    CreateDirectoryA(logs.c_str(), nullptr);
  }

  ScratchFolder root;
  const std::string program;
  const std::string logs;
};

// A clock set back: the log just saved has the oldest name of all, and still
// stays, as one of the kept.
TEST_F(KeepNewestLogsTest, KeepsTheRunsOwnLogWhateverItsName) {
  WriteNamed(logs, {"200101000000.log", "250101000000.log", "240101000000.error.txt",
                    "230101000000.log", "notes.txt"});
  const std::map<std::string, std::string> before = Contents(logs);
  EXPECT_EQ(KeepNewestLogs(program, "200101000000.log", 2), "");
  std::map<std::string, std::string> expected = before;
  expected.erase("240101000000.error.txt");
  expected.erase("230101000000.log");
  EXPECT_EQ(Contents(logs), expected);
}

// Within one second the whole name decides: '.' after '-', "l" after a digit.
TEST_F(KeepNewestLogsTest, OrdersFilesOfOneSecondByTheirWholeName) {
  WriteNamed(logs,
             {"260101000000.log", "260101000000.error.txt", "260101000000-2.error.txt",
              "260101000000-3.error.txt", "260101000000.77.error.partial", "270101000000.log"});
  EXPECT_EQ(KeepNewestLogs(program, "270101000000.log", 3), "");
  std::map<std::string, std::string> contents = Contents(logs);
  std::string names;
  for (const auto& [name, bytes] : contents) names += name + " ";
  EXPECT_EQ(names, "260101000000.error.txt 260101000000.log 270101000000.log ");
}

TEST_F(KeepNewestLogsTest, LeavesFoldersOfLogNamesAndWhatTheyHold) {
  CreateDirectoryA((logs + "\\210101000000.log").c_str(), nullptr);
  WriteNamed(logs, {"210101000000.log\\220101000000.log", "220101000000.log", "230101000000.log"});
  const std::map<std::string, std::string> before = Contents(logs);
  EXPECT_EQ(KeepNewestLogs(program, "230101000000.log", 1), "");
  std::map<std::string, std::string> expected = before;
  expected.erase("220101000000.log");
  EXPECT_EQ(Contents(logs), expected);
}

// A fixture started and ended; its handle stays open, so that no new process
// takes its id while the test runs.
class EndedProcess {
 public:
  EndedProcess() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string commandLine = FixtureCommand("exit_with", "0");
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &started))
      throw std::runtime_error("cannot start exit_with");
    CloseHandle(started.hThread);
    process_.Reset(started.hProcess);
    id_ = started.dwProcessId;
    if (WaitForSingleObject(process_.Get(), 60000) != WAIT_OBJECT_0)
      throw std::runtime_error("exit_with did not end");
  }
  std::string Id() const { return std::to_string(id_); }

 private:
  OwnedHandle process_;
  DWORD id_ = 0;
};

// Another run of the folder saves its log now (here the test's own process,
// which runs): its temporary files stay, the one it holds open as the save
// does among them, with no warning, and they take no place of the kept.
// Those of a process that has ended go as any old file.
TEST_F(KeepNewestLogsTest, LeavesTheSavesOfARunningProcessUncounted) {
  const std::string running = std::to_string(GetCurrentProcessId());
  const EndedProcess ended;
  const std::string saving = "260101000000." + running + ".log.partial";
  const std::string written = "260101000000." + running + ".error.partial";
  WriteNamed(logs, {"250101000000.log", saving, written, "240101000000.log", "230101000000.log",
                    "220101000000." + ended.Id() + ".log.partial",
                    "210101000000." + ended.Id() + ".error.partial"});
  const OwnedHandle save(CreateFileA((logs + "\\" + saving).c_str(), GENERIC_WRITE | DELETE, 0,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(save);
  EXPECT_EQ(KeepNewestLogs(program, "250101000000.log", 2), "");
  std::set<std::string> names;
  for (const auto& [name, bytes] : Contents(logs)) names.insert(name);
  EXPECT_EQ(names,
            (std::set<std::string>{"240101000000.log", "250101000000.log", saving, written}));
}

TEST_F(KeepNewestLogsTest, TellsOfALogsFolderThatCannotBeListed) {
  RemoveDirectoryA(logs.c_str());
  EXPECT_EQ(KeepNewestLogs(program, "230101000000.log", 1),
            "Verzeichnis \"" + logs + "\" kann nicht gelesen werden. " +
                SystemErrorText(ERROR_PATH_NOT_FOUND));
}

// The value as the run read it: nothing deleted for one that is no such
// number, or 0.
TEST_F(KeepNewestLogsTest, AfterTheRunTakesTheValueOfKeepLogs) {
  WriteNamed(logs, {"220101000000.log", "230101000000.log"});
  const std::map<std::string, std::string> before = Contents(logs);
  const std::string own = logs + "\\230101000000.log";
  EXPECT_EQ(KeepLogsAfterRun(program, own, "x1"), "KeepLogs=x1 ist keine Zahl von 1 bis 1000000.");
  EXPECT_EQ(KeepLogsAfterRun(program, own, "0"), "");
  EXPECT_EQ(KeepLogsAfterRun(program, own, ""), "");
  EXPECT_EQ(Contents(logs), before);
  EXPECT_EQ(KeepLogsAfterRun(program, own, "1"), "");
  EXPECT_EQ(Contents(logs).count("220101000000.log"), 0u);
  EXPECT_EQ(Contents(logs).count("230101000000.log"), 1u);
}

}  // namespace
