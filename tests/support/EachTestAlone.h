#pragma once

// Every test of a test program in a process of its own, as CTest runs them:
// some tests need what only a fresh process has (no screen DC asked for yet,
// no quit message of an earlier test in the queue). run-tests.cmd of the test
// package runs each program this way.
#include <string>

// The flags of the test programs' main (support/TestMain.cpp) that ask for
// the one and the other, each followed by a file name.
inline constexpr char kTallyFlag[] = "--quillory_tally=";
inline constexpr char kResultFlag[] = "--quillory_result=";

// Runs the program itself once to list its tests (with the GoogleTest flags
// of `argc`/`argv`, without kTallyFlag), then once per test, each with a
// limit of ten minutes. Prints a line when a test starts and one with its
// result, lets through what the test prints itself, writes "PASSED SKIPPED
// FAILED\r\n" into `tallyFile` and answers 1 when a test failed, else 0.
int RunEachTestAlone(int argc, char** argv, const std::string& tallyFile);

// In the process of one test (kResultFlag): GoogleTest's own report is
// replaced by the failures alone, and the result ("passed", "skipped" or
// "failed", then the reason of a skip) goes into `resultFile` for
// RunEachTestAlone.
void ReportTheTestInto(const std::string& resultFile);
