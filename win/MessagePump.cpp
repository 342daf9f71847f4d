#include "win/MessagePump.h"

void MessagePump::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      quitTaken_ = true;
      continue;
    }
    Dispatch(msg);
  }
}

void MessagePump::Dispatch(MSG& message) {
  if (PreTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void MessagePump::Terminate() {
  // Terminated already: the quit message is posted, or it was taken.
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}
