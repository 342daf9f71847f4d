#pragma once

#include <string>

// What follows the program name in a raw command line, exactly as it stands:
// the separating blank, every quotation mark and backslash, and nothing added.
// The program name ends where the C runtime ends argv[0]: at the closing
// quotation mark when it starts with one, otherwise at the first blank or tab.
std::wstring ArgumentsPart(const std::wstring& commandLine);
