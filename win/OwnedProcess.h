#pragma once

#include <windows.h>

#include <utility>

#include "win/OwnedHandle.h"

// A started process: the PROCESS_INFORMATION that CreateProcess fills in,
// whose two handles, the process's and its first thread's, are closed once,
// thread first. Moved, never copied.
class OwnedProcess {
 public:
  OwnedProcess() = default;
  OwnedProcess(OwnedProcess&& other) noexcept : started_(std::exchange(other.started_, {})) {}
  OwnedProcess& operator=(OwnedProcess&& other) noexcept {
    if (this != &other) {
      Close();
      started_ = std::exchange(other.started_, {});
    }
    return *this;
  }
  OwnedProcess(const OwnedProcess&) = delete;
  OwnedProcess& operator=(const OwnedProcess&) = delete;
  ~OwnedProcess() { Close(); }

  HANDLE Process() const noexcept { return started_.hProcess; }

  // For CreateProcess: closes what is held and hands out an empty record,
  // which only a call that succeeds fills in. The record stays the owner's
  // until it is closed or moved: a caller that needs the thread's handle or
  // the ids reads them there.
  PROCESS_INFORMATION* Put() noexcept {
    Close();
    return &started_;
  }

 private:
  void Close() noexcept {
    for (HANDLE handle : {started_.hThread, started_.hProcess}) {
      if (KernelHandleTraits::Valid(handle)) KernelHandleTraits::Close(handle);
    }
    started_ = {};
  }

  PROCESS_INFORMATION started_{};
};
