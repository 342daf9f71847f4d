#include "ProgramUnderTest.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

struct WindowSearch {
  DWORD processId;
  const char* className;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64];
  if (owner == search->processId && IsWindowVisible(window) &&
      GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, search->className) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// WM_GETTEXT, which the system carries across processes; GetWindowText
// would not ask a control of another process.
std::string TextOf(HWND window) {
  LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got =
      SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

}  // namespace

HWND TopLevelOf(DWORD processId, const char* className) {
  WindowSearch search{processId, className, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

BOOL CALLBACK CloseIfCrashDialog(HWND window, LPARAM parameter) {
  char name[64];
  char caption[64];
  if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) > 0 &&
      lstrcmpA(name, "#32770") == 0 && GetWindowTextA(window, caption, sizeof caption) > 0 &&
      lstrcmpA(caption, "Program Error") == 0) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    *reinterpret_cast<bool*>(parameter) = true;
  }
  return TRUE;
}

}  // namespace

bool CloseCrashDialogs() {
  bool closed = false;
  EnumWindows(CloseIfCrashDialog, reinterpret_cast<LPARAM>(&closed));
  return closed;
}

std::string FixtureCommand(const std::string& name, const std::string& arguments) {
  std::string line = "\"" + BinFolder() + name + ".exe\"";
  return arguments.empty() ? line : line + " " + arguments;
}

std::string AsLog(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> LinesOf(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t at = 0, next; (next = log.find("\r\n", at)) != std::string::npos; at = next + 2)
    lines.push_back(log.substr(at, next - at));
  return lines;
}

std::string Ini(const std::vector<std::string>& lines, const char* lineBreak) {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

void ExpectNoHangOrCrash(const ProgramEnd& end) {
  EXPECT_FALSE(end.hung) << kHangMark << " the program was still running and was killed";
  EXPECT_EQ(end.exitCode, 0u) << kCrashMark << " the program ended with this code";
}

ProgramUnderTest::ProgramUnderTest() : scratch_(std::make_unique<ScratchFolder>()) {
  path_ = scratch_->Path() + "\\";
  CopyFileOrFail(BinFolder() + "Quillory.exe", path_ + "Quillory.exe");
  CopyFileOrFail(BinFolder() + "robocopy_standin.exe", path_ + "robocopy.exe");
}

ProgramUnderTest::ProgramUnderTest(const std::string& folder) : path_(folder) {
  CopyFileOrFail(BinFolder() + "Quillory.exe", path_ + "Quillory.exe");
  CopyFileOrFail(BinFolder() + "robocopy_standin.exe", path_ + "robocopy.exe");
}

void ProgramUnderTest::WriteIni(const std::string& bytes) const {
  WriteBytes(path_ + "system.ini", bytes);
}

std::vector<std::string> ProgramUnderTest::LogFiles() const {
  return FileNames(path_ + "Logs\\*.log");
}

std::string ProgramUnderTest::OnlyLog() const {
  std::vector<std::string> names = LogFiles();
  if (names.size() != 1) {
    ADD_FAILURE() << names.size() << " log files instead of one";
    return std::string();
  }
  return ReadBytes(path_ + "Logs\\" + names[0]);
}

ProgramEnd ProgramUnderTest::Run(DWORD timeoutMs,
                                 const std::function<void(DWORD)>& eachPoll) const {
  // The program and all it starts share one job; closing the job's handle
  // kills whatever is still running, so a row never leaves processes behind.
  std::unique_ptr<void, decltype(&CloseHandle)> job(CreateJobObjectA(nullptr, nullptr),
                                                    &CloseHandle);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::string commandLine = "\"" + path_ + "Quillory.exe\"";
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, path_.c_str(), &startup, &started)) {
    ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
    return ProgramEnd{};
  }
  AssignProcessToJobObject(job.get(), started.hProcess);
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  const DWORD begin = GetTickCount();

  ProgramEnd end;
  enum class Stage { Running, BoxDismissed, WindowClosed } stage = Stage::Running;
  while (WaitForSingleObject(started.hProcess, 20) == WAIT_TIMEOUT) {
    if (GetTickCount() - begin > timeoutMs) {
      end.hung = true;
      TerminateProcess(started.hProcess, 1);
      WaitForSingleObject(started.hProcess, 10000);
      break;
    }
    if (eachPoll) eachPoll(started.dwProcessId);
    if (CloseCrashDialogs()) ++end.crashDialogs;
    if (stage == Stage::Running) {
      if (HWND box = TopLevelOf(started.dwProcessId, "#32770")) {
        end.errorBox = TextOf(GetDlgItem(box, 0xFFFF));
        std::string shown = end.errorBox;
        for (size_t at; (at = shown.find("\r\n")) != std::string::npos;)
          shown.replace(at, 2, " / ");
        std::cout << "error box: " << shown << "\n";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        stage = Stage::BoxDismissed;
      }
    } else if (stage == Stage::BoxDismissed) {
      // After the box the window stays open with what was collected; the
      // user reads it and closes it.
      if (HWND form = TopLevelOf(started.dwProcessId, "TfrmBackup")) {
        if (HWND view = FindWindowExA(form, nullptr, "Edit", nullptr))
          end.windowText = TextOf(view);
        PostMessageA(form, WM_CLOSE, 0, 0);
        stage = Stage::WindowClosed;
      }
    }
  }
  end.milliseconds = GetTickCount() - begin;
  GetExitCodeProcess(started.hProcess, &end.exitCode);
  CloseHandle(started.hProcess);
  return end;
}
