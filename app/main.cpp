#include <windows.h>

#include "config/Configuration.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ConfigurationStartUp();
  ConfigurationShutDown();
  return 0;
}
