#pragma once

#include <windows.h>

#include <string>

// Text in a code page as wide text, the way back of ToCodePage
// (win/CodePageText.h), for the tests' names and files outside the ANSI code
// page.
std::wstring FromCodePage(const std::string& text, UINT codePage);

// The same for the system's ANSI code page.
inline std::wstring WideText(const std::string& text) {
  return FromCodePage(text, CP_ACP);
}
