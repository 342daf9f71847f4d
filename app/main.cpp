#include <windows.h>

#include "app/HeldMemory.h"
#include "app/RunEvents.h"
#include "app/frmBackup.h"
#include "config/Configuration.h"
#include "run/Clock.h"
#include "run/LogFile.h"
#include "run/LogLines.h"
#include "run/Weekday.h"
#include "win/Application.h"
#include "win/ApplicationTitle.h"
#include "win/DllSearch.h"
#include "win/ErrorBox.h"
#include "win/ExceptionHandler.h"
#include "win/FixedPath.h"
#include "win/Texts.h"
#include "win/WindowStation.h"

namespace {

// The traces of an error end that comes before there is a run to record: a
// record without lines (none without the program folder, where Logs lies)
// and the error entry.
void RecordErrorEndWithoutLines(std::string_view boxText) noexcept {
  const FixedPath record = ProgramFolder.empty()
                               ? FixedPath()
                               : SaveErrorRecord(ProgramFolder, LogLines(), SystemClock(), boxText);
  ReportRunFailed(boxText, record.View(), {});
}

// An error before the application could take over: its traces, then the box
// without an owner, or where nobody can see one, exit code 1.
int StartUpFailed(bool attended, std::string_view message) noexcept {
  const ErrorBoxText text(message);
  RecordErrorEndWithoutLines(text.View());
  if (!attended) return 1;
  try {
    ShowErrorBox(nullptr, ApplicationTitle().c_str(), text);
  } catch (...) {
    ShowErrorBox(nullptr, "", text);
  }
  return 0;
}

// Until the main form is made, an allocation that nothing can answer ends
// the program as an error before the application does.
class StartUpOutOfMemoryEnd final : public OutOfMemoryEnd {
 public:
  explicit StartUpOutOfMemoryEnd(bool attended) noexcept : attended_(attended) {}
  void ReportOutOfMemory() noexcept override { StartUpFailed(attended_, kOutOfMemoryText); }
  int ExitCode() const noexcept override { return attended_ ? 0 : 1; }

 private:
  const bool attended_;
};

}  // namespace

// Start-up order: the error mode, the DLL search, whether anybody can see the
// program and the memory held for a failed allocation; then the program
// folder and its configuration, then the application, then the main window,
// created hidden; the run happens when the application shows it. Every end
// returns 0 where somebody can see the windows; where nobody can, an error
// end returns 1.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Every command inherits this error mode. A command that crashes must end
  // instead of waiting, hidden, behind the system's crash dialog, and a drive
  // without its medium must fail the call instead of asking for a disk; either
  // box would hold up an unattended run for good.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  LimitDllSearchToSystemFolder();
  const bool attended = ProcessAttended();
  StartUpOutOfMemoryEnd startUpEnd(attended);
  const OutOfMemoryEndScope outOfMemoryEnd(startUpEnd);
  HoldMemoryForAFailedAllocation();
  int exitCode = 0;
  try {
    ConfigurationStartUp();
    const WeekdayNames weekdays = LocaleWeekdayNames();
    const SystemClock clock;
    TApplication application(attended, &RecordErrorEndWithoutLines);
    application.CreateForm<TfrmBackup>(weekdays, clock);
    application.Run();
    exitCode = application.ExitCode();
  } catch (...) {
    // The application guards everything from its own window on, so what
    // gets here came before it: without an application window (no display
    // or desktop, say) the box has no owner.
    exitCode = StartUpFailed(attended, CurrentExceptionMessage());
  }
  ConfigurationShutDown();
  return exitCode;
}
