#include "run/BackupRun.h"

#include "run/ExistingFolder.h"
#include "run/LogFile.h"
#include "run/MakeFolderPath.h"
#include "run/Placeholders.h"
#include "run/RunCaptured.h"
#include "run/RunTexts.h"

#include <utility>

namespace {

// Each value is read by its key just before it runs, so a command may change
// the ones after it.
void RunSection(const RunContext& run, const char* section) {
  for (const std::string& key : run.config.SectionKeys(section)) {
    RunCaptured(run.config.KeyValue(section, key), run.lines, run.pump, run.leftRunning);
  }
}

void CopyFolder(const RunContext& run, const std::string& source) {
  if (!IsExistingFolder(source)) {
    run.lines.Add(kBlankLineText);
    run.lines.Add(kSourceNotFoundText);
    run.lines.Add(kBlankLineText);
    return;
  }
  // Destination and template are read again for every copy: a command of
  // this run may have changed them.
  std::string destination = run.config.KeyValue("Directories", source);
  const std::string& today = run.weekdays[run.clock.LocalTime().wDayOfWeek];
  destination = ReplaceIgnoringCase(destination, "@Weekday", today);
  // A destination that cannot be made is left to the copy tool to report.
  MakeFolderPath(destination);

  std::string parameters = run.config.KeyValue("Configuration", "Parameters");
  parameters = ReplaceIgnoringCase(parameters, "@sourcedir", QuoteFolder(source));
  parameters = ReplaceIgnoringCase(parameters, "@myDestinationdir", QuoteFolder(destination));
  RunCaptured("\"" + run.programFolder + "robocopy.exe\" " + parameters, run.lines, run.pump,
              run.leftRunning);
}

}  // namespace

CompletedRun BackupRun(const RunContext& run) {
  run.pump.ProcessMessages();
  // The folder list is fixed before any command runs: a pair that a command
  // adds is not copied in this run. So is the number of logs to keep: a
  // command that edits it changes the next run.
  const std::vector<std::string> sources = run.config.SectionKeys("Directories");
  std::string keepLogs = run.config.KeyValue("Configuration", "KeepLogs");
  RunSection(run, "ExecuteBefore");
  // Despite its name, ExecuteAfter runs here, right after ExecuteBefore and
  // before the first copy. The order is intended, and configurations rely on
  // it: a command of either section may make a source folder or change a
  // destination that the copies then use.
  RunSection(run, "ExecuteAfter");
  for (const std::string& source : sources) CopyFolder(run, source);
  return CompletedRun{SaveRunLog(run.programFolder, run.lines, run.clock), std::move(keepLogs)};
}
