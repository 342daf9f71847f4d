#include "win/MessagePump.h"

void MessagePump::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      quitTaken_ = true;
      continue;
    }
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void MessagePump::Terminate() {
  // Terminated already: the quit message is posted, or it was taken.
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}
