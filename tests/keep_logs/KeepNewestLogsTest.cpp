// The deletion on a real Logs folder, where the run cannot show it: the run's
// own log older than the others, a folder that cannot be listed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FolderContents.h"
#include "run/LogRetention.h"
#include "support/TestSupport.h"
#include "support/Platform.h"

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
