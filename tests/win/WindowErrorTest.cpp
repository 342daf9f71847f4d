// Errors inside window procedures, and windows that the system destroys.
#include <gtest/gtest.h>

#include "ErrorBoxWatcher.h"
#include "TestForm.h"
#include "win/Application.h"

namespace {

// A resize makes WM_SIZE line the status bar up again; with its window gone,
// MoveWindow fails with ERROR_INVALID_WINDOW_HANDLE inside WM_SIZE.
TEST(WindowProcedureError, IsShownFromTheLoopOnceTheMessageHasReturned) {
  ErrorBoxWatcher watcher;
  TApplication application(true);
  TestForm form(application);
  ASSERT_TRUE(DestroyWindow(form.StatusBar1.Handle()));

  for (int width : {500, 600}) {
    ASSERT_TRUE(SetWindowPos(form.Handle(), nullptr, 0, 0, width, 300,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  }
  EXPECT_TRUE(watcher.Boxes().empty()) << "a box inside WM_SIZE: " << watcher.Boxes()[0].text;

  application.ProcessMessages();
  ASSERT_EQ(watcher.Boxes().size(), 2u) << "one box for each error";
  for (const ErrorBoxWatcher::Box& box : watcher.Boxes()) {
    EXPECT_EQ(box.text.rfind("Systemfehler.  Code: 1400.\r\n", 0), 0u) << box.text;
    EXPECT_EQ(box.text.back(), '.');
    EXPECT_EQ(box.caption, "win_test");  // the title of win_test.exe
    EXPECT_EQ(box.owner, application.Handle());
  }
  EXPECT_FALSE(application.Terminated());
}

TEST(WindowUnbinding, AWindowTheSystemDestroysLeavesNoHandleBehind) {
  TApplication application(true);
  TestForm form(application);
  ASSERT_NE(form.Handle(), nullptr);
  // Destroying the owner takes the owned form with it.
  ASSERT_TRUE(DestroyWindow(application.Handle()));
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(application.Handle(), nullptr);
}

}  // namespace
