// The main of every test program: GoogleTest's own, and one more flag for
// run-tests.cmd of the test package, which cannot read GoogleTest's summary:
//   --quillory_tally=FILE   at the end, writes "PASSED SKIPPED FAILED\r\n",
//                           the numbers of tests, into FILE
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class Tally : public testing::EmptyTestEventListener {
 public:
  explicit Tally(std::string file) : file_(std::move(file)) {}

  void OnTestProgramEnd(const testing::UnitTest& unit) override {
    std::FILE* out = std::fopen(file_.c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "%d %d %d\r\n", unit.successful_test_count(), unit.skipped_test_count(),
                 unit.failed_test_count());
    std::fclose(out);
  }

 private:
  std::string file_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char kFlag[] = "--quillory_tally=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0)
      testing::UnitTest::GetInstance()->listeners().Append(new Tally(argv[i] + sizeof kFlag - 1));
  }
  return RUN_ALL_TESTS();
}
