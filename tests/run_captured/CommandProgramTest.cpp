// How an error end names a command left running: by its program's path,
// never by its arguments, which may hold a password and which the
// Application log would show to every local user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/ChildLeftRunning.h"
#include "support/TestSupport.h"
#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"

namespace {

TEST(ProgramOfCommandLine, IsTheFirstTokenQuotedOrNot) {
  struct Case {
    const char* commandLine;
    const char* program;
  };
  const std::vector<Case> cases = {
      {"net use Z: \\\\srv\\share /user:backup Secret123", "net"},
      {"\"C:\\Program Files\\Dump\\dump.exe\" -pSecret123", "C:\\Program Files\\Dump\\dump.exe"},
      {"  \t C:\\Tools\\dump.exe -pSecret123", "C:\\Tools\\dump.exe"},
      {"\"C:\\Tools\\dump.exe\"-pSecret123", "C:\\Tools\\dump.exe"},
      {"C:\\Tools\\dump.exe", "C:\\Tools\\dump.exe"},
      {"\"C:\\Tools\\no end", "C:\\Tools\\no end"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramOfCommandLine(c.commandLine), c.program) << c.commandLine;
  }
}

// A command started and still running, held as the run holds it.
class HeldCommand : public testing::Test {
 protected:
  void TearDown() override {
    WriteBytes(scratch_ / "go", "");
    if (started_.Process()) WaitForSingleObject(started_.Process(), 60000);
  }
  // Starts wait_for_go with a password among its arguments.
  std::string Start() {
    std::string command =
        FixtureCommand("wait_for_go", scratch_.Path() + " 60000 /user:backup Secret123");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string writable = command;
    EXPECT_TRUE(CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, started_.Put()));
    return command;
  }

  ScratchFolder scratch_;
  OwnedProcess started_;
};

TEST_F(HeldCommand, IsNamedByItsProgramsPathWithoutItsArguments) {
  const std::string command = Start();
  OwnedProcess held;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), started_.Process(), GetCurrentProcess(),
                              &held.Put()->hProcess, 0, FALSE, DUPLICATE_SAME_ACCESS));
  ChildLeftRunning leftRunning;
  leftRunning.Take(std::move(held), OwnedHandle(), command);
  EXPECT_EQ(leftRunning.RunningProgram(), FixtureProgram("wait_for_go"));
}

// Where the system does not tell the path (here: a handle without the right
// to ask), the program part of the command line as it was started names it.
TEST_F(HeldCommand, WithoutTheSystemsAnswerIsNamedByTheProgramPartOfItsCommandLine) {
  Start();
  OwnedProcess held;
  held.Put()->hProcess = OpenProcess(SYNCHRONIZE, FALSE, GetProcessId(started_.Process()));
  ASSERT_NE(held.Process(), nullptr);
  char path[MAX_PATH];
  DWORD size = MAX_PATH;
  ASSERT_FALSE(QueryFullProcessImageNameA(held.Process(), 0, path, &size))
      << "the handle without the right tells the path";
  ChildLeftRunning leftRunning;
  leftRunning.Take(std::move(held), OwnedHandle(),
                   "\"C:\\Program Files\\Dump\\dump.exe\" -pSecret123");
  EXPECT_EQ(leftRunning.RunningProgram(), "C:\\Program Files\\Dump\\dump.exe");
  leftRunning.LetGo();
  EXPECT_EQ(leftRunning.RunningProgram(), "");
}

}  // namespace
