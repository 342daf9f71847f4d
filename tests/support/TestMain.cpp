// The main of every test program: GoogleTest's own, and two more flags for
// run-tests.cmd of the test package (support/EachTestAlone.h):
//   --quillory_tally=FILE    runs every test in a process of its own, as
//                            CTest does, and writes the counts into FILE
//   --quillory_result=FILE   the process of one test started so
#include <gtest/gtest.h>

#include <cstring>

#include "support/EachTestAlone.h"

namespace {

// The value of a flag "--name=value" in `argument`, or null.
const char* FlagValue(const char* argument, const char* flag) {
  const size_t length = std::strlen(flag);
  return std::strncmp(argument, flag, length) == 0 ? argument + length : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (const char* file = FlagValue(argv[i], kTallyFlag))
      return RunEachTestAlone(argc, argv, file);
  }
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (const char* file = FlagValue(argv[i], kResultFlag)) ReportTheTestInto(file);
  }
  return RUN_ALL_TESTS();
}
