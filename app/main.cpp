#include <windows.h>

#include "app/frmBackup.h"
#include "config/Configuration.h"
#include "run/Clock.h"
#include "run/Weekday.h"
#include "win/Application.h"
#include "win/ApplicationTitle.h"
#include "win/ErrorBox.h"
#include "win/ExceptionHandler.h"

// Start-up order: the program folder and its configuration first, then the
// application, then the main window, created hidden; the run happens when the
// application shows it. Every end returns 0.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Every command inherits this error mode. A command that crashes must end
  // instead of waiting, hidden, behind the system's crash dialog, and a drive
  // without its medium must fail the call instead of asking for a disk; either
  // box would hold up an unattended run for good.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  try {
    ConfigurationStartUp();
    const WeekdayNames weekdays = LocaleWeekdayNames();
    const SystemClock clock;
    TApplication application;
    application.CreateForm<TfrmBackup>(weekdays, clock);
    application.Run();
  } catch (...) {
    // The application guards everything from its own window on, so what
    // gets here came before it: without an application window (no display
    // or desktop, say) the box has no owner.
    ShowErrorBox(nullptr, ApplicationTitle(), CurrentExceptionMessage());
  }
  ConfigurationShutDown();
  return 0;
}
