#pragma once

// What a reliability row measured. When the row ends it prints one tagged
// line, which scripts/reliability.sh reads:
//   reliability-row: lost=N hung=yes|no crashed=yes|no | NOTES
// lost: lines that the commands wrote (or the program's own error lines)
// missing from what the program kept, the log after a complete run or the
// window after an error end; hung: the program was still running at the
// row's limit and was killed; crashed: it ended with a code other than 0.
#include <string>
#include <vector>

#include "support/Quillory.h"

// Starts the program in its folder, sees it to its end and notes in the row
// whether it hung or crashed; expects neither.
ProgramEnd RunRow(const QuilloryFolder& folder, DWORD ms = kRunWait,
                  AfterTheBox after = AfterTheBox::ReadAndClose);
// Notes the end of a program seen to its end otherwise; expects no hang and
// exit code 0.
void ExpectNoHangOrCrash(const ProgramEnd& end);

// What the program kept is exactly these lines; expected lines missing from
// it count as lost output.
void ExpectKept(const std::string& kept, const std::vector<std::string>& expected);
// A complete run: no error box, exactly one log file holding these lines.
void ExpectLog(const QuilloryFolder& folder, const ProgramEnd& end,
               const std::vector<std::string>& lines);
// An error end: exactly this one error box, no log file, and the window
// holding these lines.
void ExpectErrorEnd(const QuilloryFolder& folder, const ProgramEnd& end, const std::string& box,
                    const std::vector<std::string>& lines);

// Counts lines lost that a row measured itself.
void CountLost(size_t lines);

// Adds a note to the row's tagged line.
void Note(const std::string& text);
