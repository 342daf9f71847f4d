// The owner of a started process: both handles closed once, by the owner
// they were last moved to.
#include "win/OwnedProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible_v<OwnedProcess> &&
              !std::is_copy_assignable_v<OwnedProcess>);
static_assert(std::is_nothrow_move_constructible_v<OwnedProcess> &&
              std::is_nothrow_move_assignable_v<OwnedProcess>);

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(OwnedProcess, ClosesBothHandlesOnceWhereverItWasMoved) {
  OwnedProcess first;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string line = "cmd /c exit 0";
  PROCESS_INFORMATION* record = first.Put();
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, record));
  const HANDLE process = first.Process();
  const HANDLE thread = record->hThread;
  ASSERT_EQ(process, record->hProcess);
  ASSERT_NE(record->dwProcessId, 0u);
  ASSERT_TRUE(IsOpen(process) && IsOpen(thread));

  OwnedProcess second(std::move(first));
  EXPECT_EQ(first.Process(), nullptr);
  // The moved-from owner's record is emptied whole, its ids too.
  EXPECT_EQ(record->hThread, nullptr);
  EXPECT_EQ(record->dwProcessId, 0u);
  EXPECT_EQ(record->dwThreadId, 0u);
  EXPECT_EQ(second.Process(), process);
  {
    OwnedProcess third;
    third = std::move(second);
    first = OwnedProcess();  // the moved-from owner closes nothing
    EXPECT_TRUE(IsOpen(process) && IsOpen(thread));
    EXPECT_EQ(WaitForSingleObject(third.Process(), 30000), WAIT_OBJECT_0);
  }
  EXPECT_FALSE(IsOpen(process));
  EXPECT_FALSE(IsOpen(thread));
}

}  // namespace
