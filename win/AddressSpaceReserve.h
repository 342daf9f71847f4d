#pragma once

#include <windows.h>

#include <cstddef>

// Address space held back, reserved and never committed, so that it costs no
// memory: given back after a failed allocation, it is room again for every
// heap of the process, the system's own included, for the work that reports
// the failure.
class AddressSpaceReserve {
 public:
  explicit AddressSpaceReserve(size_t bytes) noexcept
      : base_(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS)) {}
  AddressSpaceReserve(const AddressSpaceReserve&) = delete;
  AddressSpaceReserve& operator=(const AddressSpaceReserve&) = delete;
  ~AddressSpaceReserve() { GiveBack(); }

  void GiveBack() noexcept {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    base_ = nullptr;
  }

 private:
  void* base_;
};
