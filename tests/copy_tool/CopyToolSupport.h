#pragma once

#include <string>

// The system folder's robocopy.exe (in the test prefix the stand-in), taken
// out of its place for the life of the object and then put back. Only tests
// that hold the lock "system_robocopy" may use it.
class SystemRobocopyAway {
 public:
  SystemRobocopyAway();
  ~SystemRobocopyAway();
  SystemRobocopyAway(const SystemRobocopyAway&) = delete;
  SystemRobocopyAway& operator=(const SystemRobocopyAway&) = delete;

 private:
  std::string robocopy_;
  std::string away_;
};

// The full path of the system folder's robocopy.exe.
std::string SystemRobocopy();

// The line the copy tool writes, with CR LF, when the system's robocopy is
// missing.
std::string MissingRobocopyLine();
