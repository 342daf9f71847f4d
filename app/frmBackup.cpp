#include "app/frmBackup.h"

#include <string>
#include <utility>

#include "config/Configuration.h"
#include "app/HeldMemory.h"
#include "app/RunEvents.h"
#include "run/BackupRun.h"
#include "run/LogFile.h"
#include "run/LogRetention.h"
#include "run/LogView.h"
#include "run/RunTexts.h"
#include "win/FixedPath.h"
#include "win/ShellOpen.h"
#include "win/Texts.h"

namespace {

constexpr FormDefinition kFrmBackup{"TfrmBackup", "  Quillory", 691, 520, "MS Sans Serif", -11};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLime = RGB(0, 255, 0);

}  // namespace

// Children are created in Tab order: the toolbar with Config, then Logger;
// the status bar takes no focus.
TfrmBackup::TfrmBackup(FormHost& application, const WeekdayNames& weekdays, const Clock& clock)
    : TForm(application, kFrmBackup),
      ToolBar1(Handle(), Dpi().Scale(29)),
      Config(ToolBar1.Handle(), "Config", 0, Dpi().Scale(2), Dpi().Scale(75), Dpi().Scale(23)),
      Logger(Handle(), kBlack, kLime),
      StatusBar1(Handle(), Dpi().Scale(19)),
      weekdays_(weekdays),
      clock_(clock) {
  ToolBar1.SetFont(Font());
  Config.SetFont(Font());
  Logger.SetFont(AddFont("Courier New", -11));
  StatusBar1.SetFont(Font());
  AddControl(ToolBar1, Align::Top);
  AddControl(Config);
  AddControl(StatusBar1, Align::Bottom);
  AddControl(Logger, Align::Client);
  Config.OnClick = [this] { ConfigClick(); };
  OnShow = [this] { FormShow(); };
}

void TfrmBackup::FormShow() {
  // An error end before the run keeps it from starting, also when the
  // minimized entry is restored while that error's box is open.
  if (run_ != RunState::NotBegun) return;
  run_ = RunState::Running;
  CompletedRun done = BackupRun(
      RunContext{ProgramFolder, *ConfigIni, lines_, Host(), clock_, weekdays_, leftRunning_});
  savedLog_ = std::move(done.logFile);
  run_ = RunState::LogSaved;
  // The run's last step, once its end is settled: nothing that happens to
  // the old logs makes the complete run an error end.
  ReportCompletion(KeepLogsAfterRun(ProgramFolder, savedLog_, done.keepLogs));
  Close();
}

void TfrmBackup::ReportCompletion(std::string_view oldLogsKept) noexcept {
  if (run_ != RunState::LogSaved) return;
  run_ = RunState::Completed;
  if (!oldLogsKept.empty()) ReportOldLogsKept(oldLogsKept);
  ReportRunCompleted(savedLog_);
}

void TfrmBackup::RecordErrorEnd(std::string_view boxText) noexcept {
  run_ = RunState::EndedInError;
  GiveBackHeldMemory();
  // While the lines still hold every line: the view may leave some out.
  const FixedPath record = SaveErrorRecord(ProgramFolder, lines_, clock_, boxText);
  // A run whose output filled the memory leaves none for the box and the
  // window.
  KeepViewAfterErrorEnd(lines_);
  ReportRunFailed(boxText, record.View(), leftRunning_.RunningProgram());
  SettleTheCommandLeftRunning();
}

void TfrmBackup::SettleTheCommandLeftRunning() noexcept {
  // Nobody there: the program's end tells the scheduler that the task is
  // over, which must not come while the command still writes into the
  // destination. Somebody there: the command is let go, as it always was.
  // The wait answers what is sent to the windows meanwhile: a close of the
  // form or of the taskbar entry only terminates the application, as this
  // end does anyway, and the session's end and the rest go to the system's
  // default handling. The run has ended (run_) and, nobody there, no box is
  // shown: nothing sent starts a run, a box or a second end.
  if (Host().Attended()) {
    leftRunning_.LetGo();
  } else {
    leftRunning_.WaitForEnd();
  }
}

void TfrmBackup::RecordError(std::string_view boxText) noexcept {
  if (!RunHasEnded()) ReportErrorDuringRun(boxText);
}

void TfrmBackup::ErrorReported() noexcept {
  HoldMemoryAgain();
}

void TfrmBackup::ReportOutOfMemory() noexcept {
  // Failed while the old logs were deleted: the run is complete all the
  // same, and the program's end must not take its entry. As KeepLogsAfterRun
  // tells a failed allocation, with the entries needing no heap.
  ReportCompletion(kOutOfMemoryText);
  if (!RunHasEnded()) {
    Host().HandleErrorEnd(kOutOfMemoryText);
  } else {
    Host().HandleException(kOutOfMemoryText);
  }
}

void TfrmBackup::BeforeExit() noexcept {
  // Also when the report could not be made whole: the program ends in the
  // middle of the command. From the new handler (here, and in the error end
  // that ReportOutOfMemory makes) the wait answers sent messages inside the
  // failed allocation, which never returns: the handlers of what a command
  // sends (a close, the session's end, a setting) take no memory of the
  // program's, and one that does and fails ends the program from a wait of
  // its own, which answers none (ChildLeftRunning::WaitForEnd).
  SettleTheCommandLeftRunning();
}

int TfrmBackup::ExitCode() const noexcept {
  return Host().ExitCode();
}

void TfrmBackup::ConfigClick() {
  // Whatever the shell makes of it is its own affair: a missing file or a
  // missing association is reported by the shell, if at all.
  ShellOpen(Handle(), ProgramFolder + kConfigFileName);
}

void TfrmBackup::PrepareDisplay(OnScreen time) {
  // For the moment before the program ends, the end of the output is enough:
  // as many of the last lines as the view has rows, at a cost that does not
  // grow with the output. After an error end the window stays with the lines
  // the log lines kept, after a line that counts those they gave up: all of
  // them, a bounded text only because RecordErrorEnd kept no more than the view's
  // budget (KeepViewAfterErrorEnd) before the error box.
  if (time == OnScreen::ForAMoment) {
    Logger.SetText(lines_.LastLines(static_cast<size_t>(Logger.Rows()), kViewLineBytes));
    return;
  }
  std::string text =
      lines_.LeftOut() > 0 ? LeftOutLinesText(lines_.LeftOut()) + "\r\n" : std::string();
  text += lines_.LastLines(lines_.Count(), kViewLineBytes);
  Logger.SetText(text);
}
