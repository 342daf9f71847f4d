#pragma once

#include <windows.h>

// Dispatches the window messages waiting for this thread. Long work on the
// window thread calls ProcessMessages now and then, so that the program stays
// responsive and a close request is noticed.
class MessagePump {
 public:
  virtual ~MessagePump() = default;

  // Dispatches every waiting message, then returns. A quit message is not
  // dispatched: it marks the application as terminating.
  void ProcessMessages();

  bool Terminated() const noexcept { return terminated_; }

 protected:
  // Lets the application handle a message itself (dialog keys, say) before
  // it is dispatched; true when it has.
  virtual bool PreTranslate(MSG&) { return false; }
  void MarkTerminated() noexcept { terminated_ = true; }

 private:
  bool terminated_ = false;
};
