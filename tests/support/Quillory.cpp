#include "support/Quillory.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "win/CodePageText.h"

std::optional<unsigned long long> LeftOutCount(std::string_view text, std::string_view& rest) {
  const size_t end = text.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view first = text.substr(0, end);
  const std::string_view prefix = "*** ";
  const std::string_view suffix = first.substr(first.find(' ', prefix.size()) + 1);
  if (first.substr(0, prefix.size()) != prefix ||
      (suffix != "vorherige Zeilen ausgelassen ***" && suffix != "vorherige Zeile ausgelassen ***"))
    return std::nullopt;
  const std::string number(
      first.substr(prefix.size(), first.size() - prefix.size() - suffix.size() - 1));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  rest = text.substr(end + 2);
  return std::stoull(number);
}

std::string AsLog(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
    lines.push_back(text.substr(at, next - at));
  return lines;
}

std::string Ini(const std::vector<std::string>& lines, const char* lineBreak) {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

namespace {

void LayOut(const std::string& folder, const std::string& exeName, CopyTool copyTool) {
  CopyFileOrFail(BinFolder() + "Quillory.exe", folder + exeName);
  if (copyTool == CopyTool::Beside)
    CopyFileOrFail(BinFolder() + "robocopy_standin.exe", folder + "robocopy.exe");
}

}  // namespace

QuilloryFolder::QuilloryFolder(CopyTool copyTool, const std::string& exeName)
    : scratch_(std::make_unique<ScratchFolder>()),
      path_(scratch_->Path() + "\\"),
      exeName_(exeName) {
  LayOut(path_, exeName_, copyTool);
}

QuilloryFolder::QuilloryFolder(const std::string& folder)
    : path_(folder), exeName_("Quillory.exe") {
  LayOut(path_, exeName_, CopyTool::Beside);
}

void QuilloryFolder::WriteIni(const std::string& bytes) const {
  WriteBytes(path_ + "system.ini", bytes);
}

std::vector<std::string> QuilloryFolder::LogFiles() const {
  return FileNames(path_ + "Logs\\*.log");
}

std::vector<std::string> QuilloryFolder::ErrorRecords() const {
  return FileNames(path_ + "Logs\\*.error.txt");
}

std::string QuilloryFolder::OnlyFileOf(const std::vector<std::string>& names,
                                       const char* kind) const {
  if (names.size() != 1) {
    ADD_FAILURE() << names.size() << " " << kind << " instead of one";
    return std::string();
  }
  return ReadBytes(path_ + "Logs\\" + names[0]);
}

std::string QuilloryFolder::OnlyLog() const {
  return OnlyFileOf(LogFiles(), "log files");
}

std::string QuilloryFolder::OnlyErrorRecord() const {
  return OnlyFileOf(ErrorRecords(), "error records");
}

RunningQuillory::RunningQuillory(const QuilloryFolder& folder, const StartOptions& options) {
  // The program and all it starts share one job; closing the job's handle
  // ends whatever still runs (an editor the program opened, a command left
  // behind), so no test leaves processes that hold its output open.
  job_ = CreateJobObjectA(nullptr, nullptr);
  if (!job_) throw std::runtime_error("cannot create a job object");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (options.showCommand >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.showCommand);
  }
  std::string desktop = options.desktop;
  if (!desktop.empty()) startup.lpDesktop = desktop.data();
  const std::string& current =
      options.currentFolder.empty() ? folder.Path() : options.currentFolder;
  std::string commandLine = "\"" + folder.Path() + folder.ExeName() + "\"";
  // The record stays process_'s, which closes its handles.
  PROCESS_INFORMATION* started = process_.Put();
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, current.c_str(), &startup, started)) {
    DWORD code = GetLastError();
    CloseHandle(job_);
    throw std::runtime_error("cannot start " + commandLine + ": error " + std::to_string(code));
  }
  processId_ = started->dwProcessId;
  threadId_ = started->dwThreadId;
  AssignProcessToJobObject(job_, process_.Process());
  if (!options.hookProcedure.empty()) SetHook(options.hookType, options.hookProcedure);
  ResumeThread(started->hThread);
}

void RunningQuillory::SetHook(int type, const std::string& procedure) {
  // Set on the suspended thread: the system loads the DLL into the program
  // for the first message that the hook is to see.
  hooks_ = LoadLibraryA((BinFolder() + "program_hooks.dll").c_str());
  auto entry = hooks_ ? reinterpret_cast<HOOKPROC>(
                            reinterpret_cast<void*>(GetProcAddress(hooks_, procedure.c_str())))
                      : nullptr;
  hook_ = entry ? SetWindowsHookExA(type, entry, hooks_, threadId_) : nullptr;
  if (!hook_) {
    DWORD code = GetLastError();
    // No destructor runs for an object whose constructor throws (its
    // members' do: the process's handles close by themselves).
    TerminateJobObject(job_, 99);
    CloseHandle(job_);
    if (hooks_) FreeLibrary(hooks_);
    throw std::runtime_error("cannot set the hook " + procedure + ": error " +
                             std::to_string(code));
  }
}

RunningQuillory::~RunningQuillory() {
  TerminateJobObject(job_, 99);
  WaitForSingleObject(process_.Process(), 10000);
  if (hook_) UnhookWindowsHookEx(hook_);
  if (hooks_) FreeLibrary(hooks_);
  CloseHandle(job_);
}

bool RunningQuillory::WaitForExit(DWORD ms) {
  return WaitForSingleObject(process_.Process(), ms) == WAIT_OBJECT_0;
}

DWORD RunningQuillory::ExitCode() const {
  DWORD code = 0;
  GetExitCodeProcess(process_.Process(), &code);
  return code;
}

bool RunningQuillory::Running() const {
  return WaitForSingleObject(process_.Process(), 0) == WAIT_TIMEOUT;
}

void RunningQuillory::Terminate() {
  TerminateProcess(process_.Process(), 1);
  WaitForSingleObject(process_.Process(), kWindowWait);
}

namespace {

struct TopLevelSearch {
  DWORD processId;
  const char* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<TopLevelSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || ClassOf(window) != search->className) return TRUE;
  if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND RunningQuillory::FindTopLevel(const char* className, bool visibleOnly) const {
  TopLevelSearch search{processId_, className, visibleOnly, nullptr};
  EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND RunningQuillory::WaitForTopLevel(const char* className, bool visibleOnly, DWORD ms) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(className, visibleOnly)) != nullptr; }, ms);
  return found;
}

RunningQuillory::Box RunningQuillory::WaitForErrorBox(DWORD ms) const {
  Box box;
  box.window = WaitForTopLevel("#32770", true, ms);
  if (!box.window) return box;
  box.caption = TextOf(box.window);
  // MessageBox keeps its text in the static control with the id 0xFFFF.
  box.text = TextOf(GetDlgItem(box.window, 0xFFFF));
  return box;
}

void RunningQuillory::Dismiss(const Box& box) {
  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
}

bool RunningQuillory::Attend(AfterTheBox after, ProgramEnd& end) {
  if (!Running()) return false;
  if (CloseCrashDialogs()) ++end.crashDialogs;
  // A dismissed box may still be on screen at the next look.
  Box box;
  box.window = FindTopLevel("#32770", true);
  if (box.window && box.window != dismissed_) {
    end.errorBoxes.push_back(TextOf(GetDlgItem(box.window, 0xFFFF)));
    Dismiss(box);
    dismissed_ = box.window;
    if (stage_ == Stage::Running) stage_ = Stage::BoxDismissed;
    return true;
  }
  if (stage_ == Stage::BoxDismissed && !box.window) {
    // After the box the window stays open with what was collected; the user
    // reads it and closes it.
    if (HWND form = FindTopLevel("TfrmBackup", true)) {
      if (after == AfterTheBox::ReadAndClose) end.windowText = TextOf(LoggerOf(form));
      stage_ = Stage::WindowRead;
      if (after != AfterTheBox::WaitForTheEnd) {
        PostMessageA(form, WM_CLOSE, 0, 0);
        end.closedByTest = true;
      }
    }
  }
  return true;
}

ProgramEnd RunningQuillory::SeeToTheEnd(DWORD ms, AfterTheBox after,
                                        const std::function<void()>& eachLook) {
  ProgramEnd end;
  const DWORD begin = GetTickCount();
  while (Attend(after, end)) {
    if (GetTickCount() - begin > ms) {
      end.hung = true;
      TerminateJobObject(job_, 99);
      WaitForSingleObject(process_.Process(), 10000);
      break;
    }
    if (eachLook) eachLook();
    WaitForSingleObject(process_.Process(), 20);
  }
  end.exitCode = ExitCode();
  return end;
}

std::vector<ProgramEnd> RunningQuillory::SeeToTheEnd(const std::vector<RunningQuillory*>& programs,
                                                     DWORD ms) {
  std::vector<ProgramEnd> ends(programs.size());
  std::vector<bool> running(programs.size(), true);
  const DWORD begin = GetTickCount();
  for (bool any = true; any;) {
    any = false;
    for (size_t i = 0; i < programs.size(); ++i) {
      if (!running[i]) continue;
      running[i] = programs[i]->Attend(AfterTheBox::ReadAndClose, ends[i]);
      if (running[i] && GetTickCount() - begin > ms) {
        ends[i].hung = true;
        TerminateJobObject(programs[i]->job_, 99);
        WaitForSingleObject(programs[i]->process_.Process(), 10000);
        running[i] = false;
      }
      any = any || running[i];
    }
    if (any) Sleep(20);
  }
  for (size_t i = 0; i < programs.size(); ++i) ends[i].exitCode = programs[i]->ExitCode();
  return ends;
}

bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000,
                             result ? result : &ignored) != 0;
}

std::string FileNotFoundBoxText() {
  return "Systemfehler.  Code: 2.\r\n" + SystemErrorText(2) + ".";
}

std::string CannotOpenText(const std::string& file, DWORD code) {
  return "Datei \"" + file + "\" kann nicht ge" + AnsiText(L"\u00f6") + "ffnet werden. " +
         SystemErrorText(code);
}

std::string TextOf(HWND window) {
  if (!window) return "<no window>";
  DWORD_PTR length = 0;
  if (!SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0, &length)) return "<no answer>";
  // Wine 10 carries no more than 1 MiB of a message between processes: the
  // program's message loop then fails (GetMessage gives -1) and ends with an
  // error box of its own.
  if (length >= kMostTextAcrossProcesses) return "<" + std::to_string(length) + " characters>";
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendWithTimeout(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                       &got)) {
    return "<no answer>";
  }
  text.resize(got);
  return text;
}

HWND LoggerOf(HWND form) {
  return FindWindowExA(form, nullptr, "Edit", nullptr);
}

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

RECT RectInParent(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

namespace {

struct CrashDialogSearch {
  HANDLE job;
  bool closed;
};

BOOL CALLBACK CloseIfCrashDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<CrashDialogSearch*>(parameter);
  if (!IsWindowVisible(window) || ClassOf(window) != "#32770") return TRUE;
  // GetWindowText reads a caption of another process without a message.
  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  if (lstrcmpA(caption, "Program Error") != 0) return TRUE;
  // Only the debugger of a command of this program: the dialog's process
  // was started from the program, so it is in the program's job.
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, owner);
  BOOL inJob = FALSE;
  if (process) {
    IsProcessInJob(process, search->job, &inJob);
    CloseHandle(process);
  }
  if (inJob) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    search->closed = true;
  }
  return TRUE;
}

}  // namespace

bool RunningQuillory::CloseCrashDialogs() const {
  CrashDialogSearch search{job_, false};
  EnumWindows(CloseIfCrashDialog, reinterpret_cast<LPARAM>(&search));
  return search.closed;
}
