#pragma once

#include <windows.h>

// Dispatches the window messages waiting for this thread, and knows whether
// the application is to end. Long work on the window thread calls
// ProcessMessages now and then, so that the windows stay responsive; a close
// request that arrives meanwhile terminates the application but does not stop
// the work, which goes on to its end and asks Terminated() afterwards.
class MessagePump {
 public:
  virtual ~MessagePump() = default;

  // Dispatches every waiting message, then returns. A quit message is taken,
  // not dispatched: it terminates the application.
  void ProcessMessages();

  // Terminates the application: posts the quit message, once, which the
  // message loop (or a pump before it) takes.
  void Terminate();
  // True once the application is terminated: Terminate was called, or a
  // quit message was taken.
  bool Terminated() const noexcept { return terminated_; }

 protected:
  // Translates and dispatches a message taken from the queue, unless
  // PreTranslate handles it: the one way of the pump and the message loop.
  void Dispatch(MSG& message);
  // Lets the application handle a message itself (dialog keys, say) before
  // it is dispatched; true when it has.
  virtual bool PreTranslate(MSG&) { return false; }
  // True once a pump has taken the quit message, so that the message loop
  // must not wait for it.
  bool QuitTaken() const noexcept { return quitTaken_; }

 private:
  bool terminated_ = false;
  bool quitTaken_ = false;
};
