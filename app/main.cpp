#include <windows.h>

#include "app/frmBackup.h"
#include "config/Configuration.h"
#include "run/Clock.h"
#include "run/Weekday.h"
#include "win/Application.h"

// Start-up order: the program folder and its configuration first, then the
// application, then the main window, created hidden; the run happens when the
// application shows it. Every end returns 0.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ConfigurationStartUp();
  const WeekdayNames weekdays = LocaleWeekdayNames();
  const SystemClock clock;
  {
    TApplication application;
    application.CreateForm<TfrmBackup>(weekdays, clock);
    application.Run();
  }
  ConfigurationShutDown();
  return 0;
}
