#include "run/LogRetention.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "run/LogFileNames.h"
#include "run/RunTexts.h"
#include "win/CodePageText.h"
#include "win/Exceptions.h"
#include "win/FolderFileNames.h"
#include "win/OwnedHandle.h"
#include "win/Texts.h"

namespace {

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}

// Whether the process of this id runs. Windows (and Wine) look a process id
// up without its low bits, so the process opened must have this very id. One
// of another user that this one may not open (the scheduled task's account)
// is there, and taken as running.
bool ProcessRuns(DWORD id) noexcept {
  const OwnedHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  return GetProcessId(process.Get()) == id && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// A save's temporary file of a process that still runs: another run of this
// folder saves its log or its error file there now, or is between the
// file's close and its rename by name. A process that ended long ago and
// whose id a new one took keeps its leftover one night longer, which does
// no harm. The run's own id has no such file here (its save is done) and is
// taken by the same rule.
bool SaveInProgress(std::string_view name) noexcept {
  const std::optional<unsigned long> process = PartialFileProcessId(name);
  return process && ProcessRuns(*process);
}

}  // namespace

std::optional<unsigned> KeepLogsCount(std::string_view value) noexcept {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
  unsigned count = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<unsigned>(c - '0');
    // Checked at every digit, so that no run of digits can overflow.
    if (count > kMostKeptLogs) return std::nullopt;
  }
  return count;
}

std::string KeepNewestLogs(const std::string& programFolder, std::string_view ownLog,
                           unsigned keep) {
  const std::string logs = programFolder + "Logs\\";
  std::vector<std::string> names;
  try {
    names = FolderFileNames(logs);
  } catch (const EOSError& error) {
    return FolderNotListedText(programFolder + "Logs", SysErrorMessage(error.ErrorCode()));
  }
  // Another run's save in progress is neither deleted nor counted among the
  // kept: it becomes that run's file, which its own KeepLogs counts, and
  // counted here it would take the place of a whole file, which would go.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [ownLog](const std::string& name) {
                               return name == ownLog || !IsProgramLogFileName(name) ||
                                      SaveInProgress(name);
                             }),
              names.end());
  // The run's own log is one of the files kept.
  const size_t others = keep - 1;
  if (names.size() <= others) return {};
  // Every name begins with its time stamp, so the whole name in descending
  // order puts the newer second first and, within a second, the greater name.
  std::nth_element(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(others), names.end(),
                   std::greater<>());
  std::string reason;
  for (auto name = names.begin() + static_cast<std::ptrdiff_t>(others); name != names.end();
       ++name) {
    const std::string file = logs + *name;
    if (DeleteFileA(file.c_str())) continue;
    const DWORD code = GetLastError();
    // Gone already: another run of this folder deleted it since the listing.
    if (code != ERROR_FILE_NOT_FOUND && reason.empty()) {
      reason = LogNotDeletedText(file, AnsiText(kCannotBeDeletedText), SysErrorMessage(code));
    }
  }
  return reason;
}

std::string KeepLogsAfterRun(const std::string& programFolder, std::string_view logFile,
                             std::string_view keepLogs) noexcept {
  try {
    const std::optional<unsigned> keep = KeepLogsCount(keepLogs);
    if (!keep) return KeepLogsNotANumberText(keepLogs, kMostKeptLogs);
    if (*keep == 0) return {};
    return KeepNewestLogs(programFolder, logFile.substr(logFile.rfind('\\') + 1), *keep);
  } catch (...) {
    // Only an allocation can fail here: the list of a huge folder, a text.
    try {
      return kOutOfMemoryText;
    } catch (...) {
      return {};
    }
  }
}
