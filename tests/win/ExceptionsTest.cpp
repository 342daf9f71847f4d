#include <gtest/gtest.h>

#include "support/Platform.h"
#include "win/Exceptions.h"

namespace {

TEST(EOSError, MessageForCodeTwo) {
  EOSError error(2);
  EXPECT_EQ(error.ErrorCode(), 2u);
  EXPECT_EQ(error.Message(), "Systemfehler.  Code: 2.\r\n" + SystemErrorText(2));
}

TEST(EOSError, MessageForCodeZero) {
  EOSError error(0);
  EXPECT_EQ(error.ErrorCode(), 0u);
  EXPECT_EQ(error.Message(), "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen");
}

TEST(EOSError, SystemTextLosesItsTrailingPeriodAndLineBreak) {
  // The text for code 5 is "Access denied.\r\n" under Wine, "Access is
  // denied.\r\n" on an English Windows.
  char raw[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                5, 0, raw, sizeof raw, nullptr);
  ASSERT_EQ(std::string(raw, length), SystemMessage(5));
  EXPECT_EQ(EOSError(5).Message(), "Systemfehler.  Code: 5.\r\n" + SystemErrorText(5));
  EXPECT_EQ(SysErrorMessage(5), SystemErrorText(5));
}

TEST(EOSError, RaiseLastOSErrorCarriesTheCodeOfTheFailedCall) {
  ASSERT_EQ(GetFileAttributesA("C:\\no\\such\\folder\\file"), INVALID_FILE_ATTRIBUTES);
  try {
    RaiseLastOSError();
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    return;
  }
  FAIL() << "no EOSError";
}

}  // namespace
