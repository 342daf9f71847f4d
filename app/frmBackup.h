#pragma once

#include <string>
#include <string_view>

#include "app/HeldMemory.h"
#include "run/ChildLeftRunning.h"
#include "run/Clock.h"
#include "run/LogLines.h"
#include "run/Weekday.h"
#include "win/Button.h"
#include "win/Form.h"
#include "win/FormHost.h"
#include "win/Memo.h"
#include "win/StatusBar.h"
#include "win/ToolBar.h"

// The program's one window: the Config button above the console-like view of
// the log lines. Showing it makes the backup run; a complete run closes it.
class TfrmBackup final : public TForm, private OutOfMemoryEnd {
 public:
  TfrmBackup(FormHost& application, const WeekdayNames& weekdays, const Clock& clock);

  TToolBar ToolBar1;
  TButton Config;
  TMemo Logger;
  TStatusBar StatusBar1;

  void FormShow();
  void ConfigClick();

  // The run's error end: the error record with every line so far, then the
  // lines the view keeps, then the error entry; then, where nobody can see
  // the program, the wait for a command that the error left running.
  void RecordErrorEnd(std::string_view boxText) noexcept override;
  // Before the run and while it goes on: the warning entry. After its end,
  // nothing: what the end reported stands.
  void RecordError(std::string_view boxText) noexcept override;
  void ErrorReported() noexcept override;

 protected:
  void PrepareDisplay(OnScreen time) override;

 private:
  // An allocation that nothing can answer ends the run where it has not
  // ended, and the program.
  void ReportOutOfMemory() noexcept override;
  void BeforeExit() noexcept override;
  int ExitCode() const noexcept override;
  // At an error end, after its entry: the command that it left running
  // waited for or let go.
  void SettleTheCommandLeftRunning() noexcept;

  // The completion entry of a run whose log is saved (LogSaved), once,
  // after the warning of old logs kept (`oldLogsKept`, none when empty):
  // from FormShow, and from the end of an allocation that nothing can
  // answer while the old logs are deleted.
  void ReportCompletion(std::string_view oldLogsKept) noexcept;

  // Where the run is: decided by FormShow, ReportCompletion and
  // RecordErrorEnd alone, once each step, and read by every other report.
  // LogSaved: complete, its log saved and its completion entry still owed.
  enum class RunState { NotBegun, Running, LogSaved, Completed, EndedInError };
  // Complete or ended in an error: what the end reported stands, or will.
  bool RunHasEnded() const noexcept {
    return run_ == RunState::LogSaved || run_ == RunState::Completed ||
           run_ == RunState::EndedInError;
  }

  const WeekdayNames& weekdays_;
  const Clock& clock_;
  // The view's lines: the run appends here, and the view gets them only when
  // the window is displayed, because an edit control fed line by line grows
  // quadratically.
  LogLines lines_;
  RunState run_ = RunState::NotBegun;
  // The full name of the log that a complete run saved, for its entry.
  std::string savedLog_;
  // The command that runs now, which an error end may leave running.
  ChildLeftRunning leftRunning_;
  // Last, so that every member it reports with is made before and goes
  // after it.
  OutOfMemoryEndScope outOfMemoryEnd_{*this};
};
