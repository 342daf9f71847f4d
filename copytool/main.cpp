// robocopy.exe beside Quillory.exe: it starts Windows' own robocopy with
// exactly the arguments it was given, prints robocopy's exit code with its
// meaning, and ends with that code. A copy of robocopy.exe itself would not
// find its texts, which lie in System32\<language>\robocopy.exe.mui, so its
// whole output would be unreadable, and it would miss Windows' updates.
#include <windows.h>

#include <cstdio>
#include <string>

#include "copytool/ArgumentsPart.h"
#include "copytool/RobocopyExitCode.h"
#include "copytool/StartAndWait.h"
#include "copytool/SystemRobocopy.h"
#include "win/CodePageText.h"
#include "win/Exceptions.h"

namespace {

// robocopy's own exit code for a serious error, one that copied nothing.
constexpr int kSeriousError = 16;

}  // namespace

int main() {
  std::wstring robocopy;
  try {
    robocopy = SystemRobocopyPath();
    // The raw command line, not argv: rebuilding it from argv would change
    // quotation marks and backslashes that robocopy has to see as written.
    // The wide one: the ANSI one turns every character outside the code page
    // into "?".
    const DWORD exitCode = StartAndWait(robocopy, ArgumentsPart(GetCommandLineW()));
    // Quillory looks at no exit code; this line puts robocopy's verdict into
    // its log, after robocopy's own output.
    std::printf("%s\n", RobocopyExitCodeLine(exitCode).c_str());
    std::fflush(stdout);
    return static_cast<int>(exitCode);
  } catch (const EOSError& error) {
    // Quillory captures standard error into its log, where this line then
    // stands in place of robocopy's output.
    const std::string what = robocopy.empty() ? "Windows' robocopy" : AnsiText(robocopy);
    std::fprintf(stderr, "Quillory copy tool: cannot run %s: %s (system error %lu)\n", what.c_str(),
                 SysErrorMessage(error.ErrorCode()).c_str(), error.ErrorCode());
    return kSeriousError;
  }
}
