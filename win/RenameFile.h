#pragma once

#include <windows.h>

// Renames that make a file written under another name appear under its own
// whole, or not at all. Both return ERROR_SUCCESS or the system's error code,
// and throw nothing and take nothing from the heap: an error end's record
// is renamed when the heap may be used up.

// Renames the file open as `file` (opened with DELETE) to `target`, a full
// path in the same folder (under MAX_PATH); `replace`: a file of that name is
// replaced, else the call fails with ERROR_ALREADY_EXISTS.
DWORD RenameOpenFile(HANDLE file, const char* target, bool replace) noexcept;

// True for the codes with which a file system says that it takes no rename
// through a handle at all, so that a rename by name is worth a try.
bool RenameThroughHandleRefused(DWORD code) noexcept;

// Renames the closed file `from` to `to` by name, through to the disk
// before it returns; `replace` as above.
DWORD RenameClosedFile(const char* from, const char* to, bool replace) noexcept;
