#pragma once

#include <string>

// How the copy tool tells of a failure: its line on standard error, which
// Quillory's capture puts into the log in place of robocopy's output, then
// an entry in the event log. The line needs no memory; an entry that cannot
// be put together for want of it is passed over, as a failing event call is.

// robocopy's own exit code for a serious error, one that copied nothing.
inline constexpr int kSeriousError = 16;

// Writes `line` followed by `detail` as one line to standard error and an
// error entry of `entryText` and that line; returns kSeriousError.
int ReportFailure(const char* entryText, const char* line, const char* detail = "") noexcept;

// The warning entry for a copy that robocopy reports as failed, with its
// exit-code line and the folders of its arguments part.
void ReportIncompleteCopy(const std::string& exitCodeLine, const std::wstring& arguments) noexcept;
