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
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, first.Put()));
  const HANDLE process = first.Process();
  const HANDLE thread = first.Thread();
  const DWORD id = first.ProcessId();
  ASSERT_TRUE(IsOpen(process) && IsOpen(thread));

  OwnedProcess second(std::move(first));
  EXPECT_EQ(first.Process(), nullptr);
  EXPECT_EQ(first.Thread(), nullptr);
  EXPECT_EQ(first.ProcessId(), 0u);
  EXPECT_EQ(second.Process(), process);
  EXPECT_EQ(second.ProcessId(), id);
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
