#include "support/InvisibleStation.h"

#include <stdexcept>

namespace {

std::string UniqueStationName() {
  static unsigned count = 0;
  return "QuilloryTest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count);
}

}  // namespace

InvisibleStation::InvisibleStation() {
  const std::string name = UniqueStationName();
  // No flags: WSF_VISIBLE is only ever the interactive station's.
  station_ = CreateWindowStationA(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
  if (!station_) throw std::runtime_error("cannot create a window station");
  // A desktop is made in the process's own station: this one, for a moment.
  HWINSTA own = GetProcessWindowStation();
  if (!SetProcessWindowStation(station_)) {
    CloseWindowStation(station_);
    throw std::runtime_error("cannot enter the window station");
  }
  defaultDesktop_ = CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  if (!defaultDesktop_) {
    CloseWindowStation(station_);
    throw std::runtime_error("cannot create the station's desktop");
  }
  desktop_ = name + "\\Default";
}

InvisibleStation::~InvisibleStation() {
  CloseDesktop(defaultDesktop_);
  CloseWindowStation(station_);
}
