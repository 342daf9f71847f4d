#pragma once

// Where Wine and Windows answer differently, each test expects each its own
// answer: Wine's under Wine, in the English of the C.UTF-8 locale that the
// project's scripts set, and Windows' on Windows, where the tests of the test
// package run.
#include <windows.h>

#include <string>

// True under Wine (its ntdll answers to wine_get_version).
bool UnderWine();

// The major version of the Wine the tests run under (8 for "8.0"), 0 on
// Windows: where Wine's own output differs between its versions, a test
// expects that of the Wine it meets.
int WineMajorVersion();

// True when this 32-bit process runs on 64-bit Windows (WOW64), as in the
// test command's 64-bit Wine prefix.
bool UnderWow64();

// The system's robocopy that the copy tool starts in the test prefix, which
// the stand-in takes the place of: through Sysnative in a 64-bit prefix, from
// the system folder in a 32-bit one.
std::string TestPrefixRobocopy();

// True on a Windows whose user interface is English, the language of the
// Windows texts that the tests hold; false under Wine.
bool WindowsInEnglish();

// The system's message for an error code as FormatMessage gives it, with its
// period and line break. Literal for the codes that the tests meet: Wine's
// under Wine, Windows' on an English Windows; on a Windows in another
// language, whose texts the tests do not hold, the system's own message.
std::string SystemMessage(DWORD code);

// The same without its trailing periods, blanks and line breaks, as the
// program's error texts carry it.
std::string SystemErrorText(DWORD code);

// The line that cmd's pause prints when its input is empty: Wine's and an
// English Windows' text; on a Windows in another language, what cmd prints
// for the test itself.
std::string PauseText();
