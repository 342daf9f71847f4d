#include <gtest/gtest.h>

#include "win/LastLines.h"

namespace {

TEST(StartOfLastLines, IsWhereTheLastLinesBeginWithTheirBreaks) {
  struct Case {
    const char* text;
    size_t count;
    const char* last;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc\r\n", 1, "c\r\n"},
      {"a\r\nb\r\nc\r\n", 2, "b\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 3, "a\r\nb\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 9, "a\r\nb\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 0, ""},
      {"a\r\nb", 1, "b"},
      {"a\r\nb", 2, "a\r\nb"},
      {"a\r\n\r\n", 1, "\r\n"},
      {"a\r\n\r\nb\r\n", 2, "\r\nb\r\n"},
      {"\r\n", 1, "\r\n"},
      {"a\nb\n", 1, "b\n"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    std::string_view text = c.text;
    EXPECT_EQ(text.substr(StartOfLastLines(text, c.count)), c.last) << c.text << " " << c.count;
  }
}

}  // namespace
