// The names in Logs that KeepLogs may delete, and the values of KeepLogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "run/LogFileNames.h"
#include "run/LogRetention.h"

namespace {

struct NameCase {
  const char* name;
  bool programs;
};

TEST(LogFileNames, AreTheProgramsOwnExactly) {
  const NameCase cases[] = {
      {"240102030405.log", true},
      {"240102030405.error.txt", true},
      {"240102030405-2.error.txt", true},
      {"240102030405-10.error.txt", true},
      {"240102030405-1000.error.txt", true},
      {"240102030405.4711.log.partial", true},
      {"240102030405.4711.error.partial", true},
      {"240102030405.0.log.partial", true},
      // Time stamps of other lengths.
      {"2401020304.log", false},
      {"24010203040.log", false},
      {"2401020304056.log", false},
      {".log", false},
      {"", false},
      // Other endings after twelve digits.
      {"240102030405.txt", false},
      {"240102030405.log.bak", false},
      {"240102030405.log.txt", false},
      {"240102030405.LOG", false},
      {"240102030405.Error.txt", false},
      {"240102030405.error", false},
      {"240102030405.log ", false},
      {"240102030405log", false},
      {"240102030405", false},
      // Record numbers that ErrorRecordName never writes.
      {"240102030405-1.error.txt", false},
      {"240102030405-0.error.txt", false},
      {"240102030405-02.error.txt", false},
      {"240102030405-.error.txt", false},
      {"240102030405-2.log", false},
      {"240102030405-x.error.txt", false},
      // Temporary names without a process id or with another ending.
      {"240102030405..log.partial", false},
      {"240102030405.47x1.log.partial", false},
      {"240102030405.4711.txt.partial", false},
      {"240102030405.4711.log", false},
      {"240102030405.4711.partial", false},
      {"240102030405.log.partial", false},
      {"240102030405.4711.log.partial.old", false},
      // Letters among the digits, names that only end like a log.
      {"24010203040a.log", false},
      {"x240102030405.log", false},
      {"keep.log", false},
      {"notes.txt", false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(IsProgramLogFileName(c.name), c.programs) << '"' << c.name << '"';
  }
}

// The process whose save a temporary file is: only that form has one.
TEST(PartialFileProcessId, IsTheIdOfASavesTemporaryFileAlone) {
  const struct {
    const char* name;
    std::optional<unsigned long> id;
  } cases[] = {
      {"240102030405.4711.log.partial", 4711ul},
      {"240102030405.4711.error.partial", 4711ul},
      {"240102030405.0.log.partial", 0ul},
      {"240102030405.4294967295.log.partial", 4294967295ul},
      {"240102030405.4294967296.log.partial", std::nullopt},
      {"240102030405..log.partial", std::nullopt},
      {"240102030405.4711.txt.partial", std::nullopt},
      {"240102030405.4711.log.partial.old", std::nullopt},
      {"24010203040.4711.log.partial", std::nullopt},
      {"240102030405.log", std::nullopt},
      {"240102030405-2.error.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartialFileProcessId(c.name), c.id) << '"' << c.name << '"';
  }
}

struct ValueCase {
  const char* value;
  std::optional<unsigned> count;
};

TEST(KeepLogsValue, IsDecimalDigitsFromOneToAMillionOrNothingToDelete) {
  const ValueCase cases[] = {
      {"", 0u},
      {"0", 0u},
      {"000", 0u},
      {"   ", 0u},
      {"1", 1u},
      {"100", 100u},
      {"007", 7u},
      {" 3", 3u},
      {"3 ", 3u},
      {"\t3\t", 3u},
      {"1000000", 1000000u},
      {"1000001", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"-5", std::nullopt},
      {"+3", std::nullopt},
      {"3 4", std::nullopt},
      {"3x", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"1,000", std::nullopt},
      {"1.0", std::nullopt},
      {"\"3\"", std::nullopt},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(KeepLogsCount(c.value), c.count) << '"' << c.value << '"';
  }
}

}  // namespace
