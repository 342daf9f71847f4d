#include "support/EachTestAlone.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "support/TestSupport.h"
#include "win/ModulePath.h"
#include "win/OwnedProcess.h"

namespace {

// Longer than any test's own limits, as CTest's timeouts are.
constexpr DWORD kTestLimit = 600000;

std::string Quoted(const std::string& argument) {
  return argument.find_first_of(" \t") == std::string::npos ? argument : "\"" + argument + "\"";
}

// The full names of the tests that --gtest_list_tests lists:
//   Suite.
//     Test
//     Parameterised/Test  # GetParam() = ...
std::vector<std::string> TestNames(const std::string& listing) {
  std::vector<std::string> names;
  std::string suite;
  size_t at = 0;
  while (at < listing.size()) {
    size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] != ' ') {
      suite = line.substr(0, line.find_first_of(" #"));
    } else {
      const size_t first = line.find_first_not_of(' ');
      names.push_back(suite + line.substr(first, line.find_first_of(" #", first) - first));
    }
  }
  return names;
}

// A copy of a standard handle that a child inherits; null stays null.
HANDLE InheritableCopy(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (handle && handle != INVALID_HANDLE_VALUE)
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  return copy;
}

struct End {
  bool started = false;
  bool inTime = true;
  DWORD exitCode = 0;
};

// Runs a command line with this process's standard handles, so that what it
// prints goes where this process's output goes, and stops it at the limit.
End RunWithOwnOutput(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableCopy(STD_INPUT_HANDLE);
  startup.hStdOutput = InheritableCopy(STD_OUTPUT_HANDLE);
  startup.hStdError = InheritableCopy(STD_ERROR_HANDLE);
  OwnedProcess process;
  End end;
  end.started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, process.Put()) != FALSE;
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (handle) CloseHandle(handle);
  if (!end.started) return end;
  if (WaitForSingleObject(process.Process(), kTestLimit) != WAIT_OBJECT_0) {
    end.inTime = false;
    TerminateProcess(process.Process(), 1);
    WaitForSingleObject(process.Process(), 10000);
  }
  GetExitCodeProcess(process.Process(), &end.exitCode);
  return end;
}

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The process of one test: its failures as they come, its result at its end.
class ResultWriter : public testing::EmptyTestEventListener {
 public:
  explicit ResultWriter(std::string file) : file_(std::move(file)) {}

  void OnTestPartResult(const testing::TestPartResult& part) override {
    if (part.skipped()) {
      skipReason_ += part.message();
    } else if (part.failed()) {
      const char* file = part.file_name() ? part.file_name() : "";
      const char* base = std::strrchr(file, '/');
      base = base ? base + 1 : file;
      std::printf("%s:%d: Failure\n%s\n", base, part.line_number(), part.message());
      std::fflush(stdout);
    }
  }

  void OnTestEnd(const testing::TestInfo& info) override {
    const char* result = info.result()->Failed()    ? "failed"
                         : info.result()->Skipped() ? "skipped"
                                                    : "passed";
    WriteBytes(file_, std::string(result) + "\n" + skipReason_);
  }

 private:
  std::string file_;
  std::string skipReason_;
};

}  // namespace

int RunEachTestAlone(int argc, char** argv, const std::string& tallyFile) {
  std::string program = Quoted(ExecutablePath());
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kTallyFlag, sizeof kTallyFlag - 1) != 0)
      program += " " + Quoted(argv[i]);
  }
  const ProcessResult listed = RunToEnd(program + " --gtest_list_tests");
  if (listed.exitCode != 0) {
    Print(listed.output);
    Print("the tests could not be listed: exit code " + std::to_string(listed.exitCode));
    return 1;
  }
  char temp[MAX_PATH];
  const std::string resultFile = std::string(temp, GetTempPathA(MAX_PATH, temp)) +
                                 "quillory-test-" + std::to_string(GetCurrentProcessId()) + ".txt";
  int passed = 0, skipped = 0, failed = 0;
  for (const std::string& name : TestNames(listed.output)) {
    Print("[ RUN      ] " + name);
    DeleteFileA(resultFile.c_str());
    const DWORD start = GetTickCount();
    const End end = RunWithOwnOutput(program + " --gtest_filter=" + name + " " + kResultFlag +
                                     Quoted(resultFile));
    const std::string took = " (" + std::to_string(GetTickCount() - start) + " ms)";
    const std::string result = TryReadBytes(resultFile).value_or("");
    DeleteFileA(resultFile.c_str());
    if (!end.started) {
      ++failed;
      Print("[  FAILED  ] " + name + ": cannot start " + program);
    } else if (!end.inTime) {
      ++failed;
      Print("[  FAILED  ] " + name + ": still running after " + std::to_string(kTestLimit / 1000) +
            " s, stopped");
    } else if (end.exitCode == 0 && result.rfind("passed\n", 0) == 0) {
      ++passed;
      Print("[       OK ] " + name + took);
    } else if (end.exitCode == 0 && result.rfind("skipped\n", 0) == 0) {
      ++skipped;
      Print("[  SKIPPED ] " + name + ": " + OneLine(result.substr(8)));
    } else {
      ++failed;
      char code[16];
      std::snprintf(code, sizeof code, "0x%lX", end.exitCode);
      Print("[  FAILED  ] " + name + took + ", exit code " + code +
            (result.empty() ? ", ended without a result" : ""));
    }
  }
  WriteBytes(tallyFile, std::to_string(passed) + " " + std::to_string(skipped) + " " +
                            std::to_string(failed) + "\r\n");
  return failed > 0 ? 1 : 0;
}

void ReportTheTestInto(const std::string& resultFile) {
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new ResultWriter(resultFile));
}
