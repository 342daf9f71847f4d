#include "run/LogFile.h"

#include <initializer_list>
#include <string_view>

#include "run/LogFileNames.h"
#include "run/MakeFolderPath.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"
#include "win/RenameFile.h"
#include "win/Texts.h"

namespace {

// One call writes a piece on a disk with room. On a full disk WriteFile may
// take what fits and still report success (Wine on a Linux file system
// does), so a short write is retried for the rest; the retry, or a first
// call with no room at all, then fails with ERROR_DISK_FULL. A success that
// took nothing would retry for ever, so it counts as a failure. What fit
// stays in the file. False when the text could not be written whole; throws
// nothing, for the record's sake.
bool WriteWhole(const OwnedHandle& file, std::string_view text) noexcept {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    BOOL ok = WriteFile(file.Get(), text.data() + done, static_cast<DWORD>(text.size() - done),
                        &written, nullptr);
    done += written;
    if (!ok || written == 0) return false;
  }
  return true;
}

// programFolder + "Logs\" + yymmddhhnnss (two digits each, the month before
// the day): the start of every name the program gives in Logs.
FixedPath LogsName(std::string_view programFolder, const SYSTEMTIME& time) noexcept {
  FixedPath name;
  name.Append(programFolder).Append("Logs\\");
  for (unsigned part : {time.wYear % 100u, unsigned{time.wMonth}, unsigned{time.wDay},
                        unsigned{time.wHour}, unsigned{time.wMinute}, unsigned{time.wSecond}}) {
    name.AppendDecimal(part, 2);
  }
  return name;
}

// What a save writes before its file is whole: the run's time stamp first, so
// that it sorts with the logs, the process id, which no other running process
// has, and a partial ending.
FixedPath PartialName(std::string_view programFolder, const SYSTEMTIME& time,
                      std::string_view ending) noexcept {
  return LogsName(programFolder, time)
      .Append(".")
      .AppendDecimal(GetCurrentProcessId())
      .Append(ending);
}

// A file that only this save writes, with the right to rename it and delete
// it through its handle. CREATE_ALWAYS: a file of the name is a leftover of a
// process of the same id that was ended during its save (only one process has
// an id at a time, and this one saves each file once), and its bytes are
// dropped, never mixed into the new ones.
OwnedHandle CreatePartialFile(const FixedPath& name) noexcept {
  return OwnedHandle(CreateFileA(name.CStr(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The file written whole to the disk: the rename that follows is what makes
// it visible under its own name, and it must never show a file whose bytes
// are still in the cache when the power goes.
bool WriteAndFlush(const OwnedHandle& file, const LogLines& lines) noexcept {
  for (size_t piece = 0; piece < lines.PieceCount(); ++piece) {
    if (!WriteWhole(file, lines.Piece(piece))) return false;
  }
  return FlushFileBuffers(file.Get()) != FALSE;
}

// Through the open handle where the file system takes it, so that nothing
// can open the file between its close and the rename; else by name once it
// is closed.
DWORD RenameInto(OwnedHandle& file, const FixedPath& from, const FixedPath& to,
                 bool replace) noexcept {
  if (file) {
    const DWORD code = RenameOpenFile(file.Get(), to.CStr(), replace);
    if (!RenameThroughHandleRefused(code)) return code;
    file.Reset();
  }
  return RenameClosedFile(from.CStr(), to.CStr(), replace);
}

bool WriteRecord(const OwnedHandle& file, const LogLines& lines,
                 std::string_view boxText) noexcept {
  for (size_t piece = 0; piece < lines.HeldPieceCount(); ++piece) {
    if (!WriteWhole(file, lines.HeldPiece(piece))) return false;
  }
  if (lines.LineOpen() && !WriteWhole(file, "\r\n")) return false;
  return WriteWhole(file, boxText) && WriteWhole(file, "\r\n") &&
         FlushFileBuffers(file.Get()) != FALSE;
}

// A record without all of its text would pass for one that holds the error.
// Marked for deletion through its own handle, so that nothing that opens the
// file once it is closed (a virus scanner, say) can keep it; by its name
// where the file system does not take the mark, or the handle is closed.
void DeleteUnfinished(OwnedHandle& file, const FixedPath& name) noexcept {
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked = file && SetFileInformationByHandle(file.Get(), FileDispositionInfo,
                                                         &disposition, sizeof disposition);
  file.Reset();
  if (!marked) DeleteFileA(name.CStr());
}

// Far more records than runs that can end in one second; a folder that takes
// no name up to here refuses them for a reason of its own.
constexpr unsigned kMostRecordsInASecond = 1000;

// The record under the first free name of its second: a rename that finds
// the name taken (a run that ended in the same second as another, or a clock
// set back) takes the next number. Empty when none could be given.
FixedPath RenameRecord(OwnedHandle& file, const FixedPath& partial,
                       const std::string& programFolder, const SYSTEMTIME& time) noexcept {
  for (unsigned number = 1; number <= kMostRecordsInASecond; ++number) {
    const FixedPath name = ErrorRecordName(programFolder, time, number);
    if (name.Cut()) break;
    const DWORD code = RenameInto(file, partial, name, false);
    if (code == ERROR_SUCCESS) return name;
    // A file of the name gives ERROR_ALREADY_EXISTS through the handle and
    // ERROR_FILE_EXISTS or ERROR_ALREADY_EXISTS by name.
    if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) break;
  }
  DeleteUnfinished(file, partial);
  return FixedPath();
}

}  // namespace

FixedPath LogFileName(std::string_view programFolder, const SYSTEMTIME& time) noexcept {
  return LogsName(programFolder, time).Append(kLogEnding);
}

FixedPath ErrorRecordName(std::string_view programFolder, const SYSTEMTIME& time,
                          unsigned number) noexcept {
  FixedPath name = LogsName(programFolder, time);
  if (number >= 2) name.Append("-").AppendDecimal(number);
  return name.Append(kErrorRecordEnding);
}

std::string SaveRunLog(const std::string& programFolder, const LogLines& lines,
                       const Clock& clock) {
  // A folder that cannot be made shows up as the create error below.
  MakeFolderPath(programFolder + "Logs");
  const SYSTEMTIME time = clock.LocalTime();
  const FixedPath name = LogFileName(programFolder, time);
  const FixedPath partial = PartialName(programFolder, time, kLogPartialEnding);
  OwnedHandle file;
  if (!partial.Cut()) file = CreatePartialFile(partial);
  if (!file) {
    // Read first: building the message makes calls that may reset it.
    // A name too long for the ANSI calls is refused as they refuse it.
    const DWORD code = partial.Cut() ? DWORD{ERROR_FILENAME_EXCED_RANGE} : GetLastError();
    throw EFCreateError(FileCreateErrorText(name.View(), SysErrorMessage(code)));
  }
  // What was written stays under the partial name: a cut log under the log's
  // name would pass for a whole night.
  if (!WriteAndFlush(file, lines)) throw EWriteError(kWriteErrorText);
  const DWORD code = RenameInto(file, partial, name, true);
  if (code != ERROR_SUCCESS)
    throw EFCreateError(FileSaveErrorText(name.View(), SysErrorMessage(code)));
  return std::string(name.View());
}

FixedPath SaveErrorRecord(const std::string& programFolder, const LogLines& lines,
                          const Clock& clock, std::string_view boxText) noexcept {
  const SYSTEMTIME time = clock.LocalTime();
  // MakeFolderPath builds its paths on the heap. The program folder exists,
  // so Logs is the one folder to make; one that cannot be made shows up as
  // the create below failing.
  FixedPath logs;
  logs.Append(programFolder).Append("Logs");
  if (logs.Cut()) return FixedPath();
  CreateDirectoryA(logs.CStr(), nullptr);
  const FixedPath partial = PartialName(programFolder, time, kErrorRecordPartialEnding);
  if (partial.Cut()) return FixedPath();
  OwnedHandle file = CreatePartialFile(partial);
  if (!file) return FixedPath();
  if (!WriteRecord(file, lines, boxText)) {
    DeleteUnfinished(file, partial);
    return FixedPath();
  }
  return RenameRecord(file, partial, programFolder, time);
}
