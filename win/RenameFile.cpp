#include "win/RenameFile.h"

#include <cstddef>

#include "win/FixedPath.h"

DWORD RenameOpenFile(HANDLE file, const char* target, bool replace) noexcept {
  // FILE_RENAME_INFO ends in the name, so the structure and the longest name
  // share one buffer on the stack.
  alignas(FILE_RENAME_INFO) unsigned char
      buffer[sizeof(FILE_RENAME_INFO) + FixedPath::kCapacity * sizeof(WCHAR)] = {};
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer);
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  // The whole path: a bare name lands in the process's current folder under
  // Wine, as a relative path does on Windows.
  const int characters = MultiByteToWideChar(CP_ACP, 0, target, -1, info->FileName,
                                             static_cast<int>(FixedPath::kCapacity));
  if (characters <= 0) return GetLastError();
  info->FileNameLength = static_cast<DWORD>(characters - 1) * sizeof(WCHAR);
  const DWORD size =
      static_cast<DWORD>(offsetof(FILE_RENAME_INFO, FileName) + characters * sizeof(WCHAR));
  if (SetFileInformationByHandle(file, FileRenameInfo, info, size)) return ERROR_SUCCESS;
  return GetLastError();
}

bool RenameThroughHandleRefused(DWORD code) noexcept {
  // A file system or redirector without the rename through a handle answers
  // STATUS_NOT_SUPPORTED, STATUS_INVALID_DEVICE_REQUEST or
  // STATUS_NOT_IMPLEMENTED (ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION);
  // some SMB servers and FAT drivers are said to answer
  // STATUS_INVALID_PARAMETER for the form of the request. A request of ours
  // that is wrong would get that code too, and the rename by name then still
  // does the work. A name taken, access denied or a sharing violation is an
  // answer about the file, which the rename by name would get as well.
  return code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION ||
         code == ERROR_INVALID_PARAMETER;
}

DWORD RenameClosedFile(const char* from, const char* to, bool replace) noexcept {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExA(from, to, flags)) return ERROR_SUCCESS;
  return GetLastError();
}
