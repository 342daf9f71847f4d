// The record of an error end is written when the heap may have no room at
// all: every operator new of this test program is counted (and served by
// the process heap), and the record's
// save must make none.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "FixedClock.h"
#include "SavedRecord.h"
#include "support/TestSupport.h"

namespace {

bool counting = false;
int allocations = 0;

}  // namespace

void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  HeapFree(GetProcessHeap(), 0, block);
}

void operator delete(void* block, size_t) noexcept {
  HeapFree(GetProcessHeap(), 0, block);
}

namespace {

// Records under the plain name, under -2 when the plain one is taken, and
// none when Logs is a file: no allocation on any of these ways.
TEST(SaveErrorRecord, TakesNothingFromTheHeap) {
  ScratchFolder scratch;
  const std::string folder = scratch.Path() + "\\";
  LogLines lines(16);
  for (int i = 0; i < 100; ++i) lines.Add("Zeile " + std::to_string(i));
  lines.Append("offen");
  const std::string box = "Zu wenig Arbeitsspeicher.";
  ScratchFolder other;
  const std::string logsAFile = other.Path() + "\\";
  WriteBytes(logsAFile + "Logs", "");
  const FixedClock clock(Time(2026, 3, 7, 9));

  counting = true;
  allocations = 0;
  const FixedPath first = SaveErrorRecord(folder, lines, clock, box);
  const FixedPath second = SaveErrorRecord(folder, lines, clock, box);
  const FixedPath none = SaveErrorRecord(logsAFile, lines, clock, box);
  counting = false;

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(first.View(), folder + "Logs\\260307090000.error.txt");
  EXPECT_EQ(second.View(), folder + "Logs\\260307090000-2.error.txt");
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(ReadBytes(std::string(second.View())), ReadBytes(std::string(first.View())));
}

}  // namespace
