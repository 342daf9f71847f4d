// Times how the view of the program fills after an error end, against the
// same text put into an edit control of our own at once and line by line.
//   error_end_bench PROGRAM LINES
// PROGRAM must end its run with an error after LINES bench lines. Prints
// "atonce=S linebyline=S fill=S" in seconds: fill runs from dismissing the
// error box to the program's window being visible with the whole text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchLines.h"
#include "bench/ChildProcess.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

namespace {

std::string BenchText(long count) {
  std::string text;
  char line[kBenchLineBytes + 1];
  for (long i = 0; i < count; ++i) {
    FormatBenchLine(i, line);
    text.append(line, kBenchLineBytes);
  }
  return text;
}

// An edit control of our own, in the font of the program's view.
class OwnEdit {
 public:
  OwnEdit()
      : font_(CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                          "Courier New")),
        window_(CreateWindowExA(0, "Edit", "", WS_OVERLAPPEDWINDOW | ES_MULTILINE | ES_AUTOHSCROLL,
                                0, 0, 691, 520, nullptr, nullptr, nullptr, nullptr)) {
    if (!window_) {
      // The code first: DeleteObject may overwrite it.
      const DWORD code = GetLastError();
      DeleteObject(font_);
      throw EOSError(code);
    }
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(window_, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(window_, SW_SHOWNORMAL);
  }
  ~OwnEdit() {
    DestroyWindow(window_);
    DeleteObject(font_);
  }
  OwnEdit(const OwnEdit&) = delete;
  OwnEdit& operator=(const OwnEdit&) = delete;
  HWND Get() const { return window_; }

 private:
  HFONT font_;
  HWND window_;
};

// The whole text in one SetWindowText: what "filled at once" costs.
double AtOnce(const std::string& text) {
  OwnEdit edit;
  const double start = Seconds();
  SetWindowTextA(edit.Get(), text.c_str());
  UpdateWindow(edit.Get());
  return Seconds() - start;
}

// One append per line, as a view fed during the run would be: Wine's edit
// control grows slower with every line it already holds.
double LineByLine(const std::string& text) {
  OwnEdit edit;
  const double start = Seconds();
  for (size_t at = 0; at < text.size(); at += kBenchLineBytes) {
    const std::string line = text.substr(at, kBenchLineBytes);
    SendMessageA(edit.Get(), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(edit.Get(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
  }
  UpdateWindow(edit.Get());
  return Seconds() - start;
}

BOOL CALLBACK FindEdit(HWND window, LPARAM param) {
  char name[64];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

// The visible top-level windows of the program: its error box, and its main
// window, known by the edit control inside (tooltips and the like have none).
struct Found {
  DWORD process;
  HWND box = nullptr;
  HWND view = nullptr;
};

BOOL CALLBACK FindWindows(HWND window, LPARAM param) {
  Found& found = *reinterpret_cast<Found*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != found.process || !IsWindowVisible(window)) return TRUE;
  char name[64];
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32770") {
    found.box = window;
  } else {
    EnumChildWindows(window, FindEdit, reinterpret_cast<LPARAM>(&found.view));
  }
  return TRUE;
}

Found Windows(DWORD process) {
  Found found{process};
  EnumWindows(FindWindows, reinterpret_cast<LPARAM>(&found));
  return found;
}

size_t ViewLength(HWND view) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(view, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length)) return 0;
  return length;
}

// Polls until `ready` holds, for at most `limit` seconds.
template <typename Ready>
bool WaitFor(Ready ready, double limit) {
  const double start = Seconds();
  while (!ready()) {
    if (Seconds() - start > limit) return false;
    Sleep(2);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const long count = std::strtol(argv[2], nullptr, 10);
  try {
    const std::string text = BenchText(count);
    const double atOnce = AtOnce(text);
    const double lineByLine = LineByLine(text);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      RaiseLastOSError();
    }
    OwnedHandle thread(started.hThread);
    OwnedHandle process(started.hProcess);

    Found found{started.dwProcessId};
    if (!WaitFor([&] { return (found = Windows(started.dwProcessId)).box != nullptr; }, 120)) {
      std::printf("error: no error box\n");
      return 1;
    }
    const double dismissed = Seconds();
    PostMessageA(found.box, WM_COMMAND, IDOK, 0);
    size_t length = 0;
    const bool filled = WaitFor(
        [&] {
          found = Windows(started.dwProcessId);
          length = found.view ? ViewLength(found.view) : 0;
          return found.box == nullptr && length == text.size();
        },
        120);
    const double fill = Seconds() - dismissed;
    if (found.view) PostMessageA(GetAncestor(found.view, GA_ROOT), WM_CLOSE, 0, 0);
    WaitForSingleObject(process.Get(), 30000);
    if (!filled) {
      std::printf("error: the view held %u characters, not %u\n", static_cast<unsigned>(length),
                  static_cast<unsigned>(text.size()));
      return 1;
    }
    std::printf("atonce=%.4f linebyline=%.4f fill=%.4f\n", atOnce, lineByLine, fill);
    return 0;
  } catch (const Exception& error) {
    std::printf("error: %s\n", error.Message().c_str());
  }
  return 1;
}
