#pragma once

// True when somebody can see this process's windows: its window station is
// the interactive one (WSF_VISIBLE). A program that Task Scheduler starts
// "whether the user is logged on or not", or a service, runs in a window
// station nobody sees, where a message box waits for ever. Asked once, at
// start-up; when the question itself fails the answer is yes, the ordinary
// desktop.
bool WindowStationVisible() noexcept;
