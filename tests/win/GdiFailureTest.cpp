// GDI calls that fail set no last error: the error carries a defined code,
// not what an earlier call left behind.
#include <gtest/gtest.h>

#include <vector>

#include "win/Dpi.h"
#include "win/Exceptions.h"
#include "win/Font.h"
#include "win/Memo.h"
#include "win/WindowDC.h"

namespace {

// Uses up every GDI object the process may have (Wine: 65,480; the table is
// the process's own) and leaves a stale code in the last error; they are
// given back at the end.
class GdiObjectsUsedUp : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    for (HBRUSH brush : brushes_) DeleteObject(brush);
    DestroyWindow(parent_);
  }

  void UseUpGdiObjects() {
    while (HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3))) {
      brushes_.push_back(brush);
      ASSERT_LT(brushes_.size(), 1000000u) << "GDI objects without end";
    }
    SetLastError(ERROR_ALREADY_EXISTS);
  }

  // The code of the EOSError that `work` raises; ERROR_SUCCESS for none.
  template <class Work>
  static DWORD ErrorCodeOf(Work work) {
    try {
      work();
    } catch (const EOSError& error) {
      return error.ErrorCode();
    }
    return ERROR_SUCCESS;
  }

  HWND parent_ = nullptr;
  std::vector<HBRUSH> brushes_;
};

TEST_F(GdiObjectsUsedUp, FontCreationFailsWithNotEnoughMemory) {
  SystemDpi dpi;
  UseUpGdiObjects();
  EXPECT_EQ(ErrorCodeOf([&] { CreateScaledFont("Courier New", -11, dpi); }),
            DWORD{ERROR_NOT_ENOUGH_MEMORY});
}

// Before anything else of the process has asked for the screen's DC, which
// the system would keep at hand.
TEST_F(GdiObjectsUsedUp, ReadingTheScreenDpiFailsWithNotEnoughMemory) {
  UseUpGdiObjects();
  EXPECT_EQ(ErrorCodeOf([] { SystemDpi dpi; }), DWORD{ERROR_NOT_ENOUGH_MEMORY});
}

// A window's DC comes from a cache that makes a new DC only when none is free:
// with no GDI object left, it is taken again and again only if every owner
// gave its DC back, to the window it came from.
TEST_F(GdiObjectsUsedUp, AWindowsDCIsGivenBackByItsOwner) {
  ASSERT_NE(GetDeviceCaps(WindowDC(parent_).Get().context, LOGPIXELSY), 0);
  UseUpGdiObjects();
  for (int round = 0; round < 100; ++round) {
    OwnedWindowDC dc = WindowDC(parent_);
    ASSERT_EQ(dc.Get().window, parent_);
    ASSERT_NE(GetDeviceCaps(dc.Get().context, LOGPIXELSY), 0) << "round " << round;
  }
}

TEST_F(GdiObjectsUsedUp, TheMemosBrushFailsWithNotEnoughMemory) {
  UseUpGdiObjects();
  EXPECT_EQ(ErrorCodeOf([&] { TMemo memo(parent_, RGB(0, 0, 0), RGB(0, 255, 0)); }),
            DWORD{ERROR_NOT_ENOUGH_MEMORY});
}

}  // namespace
