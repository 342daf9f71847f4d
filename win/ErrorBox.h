#pragma once

#include <windows.h>

#include <string>

// The text the error box shows for an exception's message: a period is added
// when the last character's code is above that of "." (46); a message ending
// in ".", a blank, a line break or another character up to 46 stays as it is.
std::string ErrorBoxText(const std::string& message);

// The error box: the message as above, the application title as caption, a
// stop icon and an OK button, owned by `owner`. Returns when it is dismissed.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& message);
