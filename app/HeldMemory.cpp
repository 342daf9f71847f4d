#include "app/HeldMemory.h"

#include <new>

#include "win/AddressSpaceReserve.h"

namespace {

// More than the system and the library need to write the record and the
// entry, and to show the box and the window.
constexpr size_t kHeldBytes = 16 * 1024 * 1024;

// One for the process, made at the first call.
AddressSpaceReserve& Held() noexcept {
  static AddressSpaceReserve held(kHeldBytes);
  return held;
}

void GiveBackAndFail() {
  Held().GiveBack();
  throw std::bad_alloc();
}

}  // namespace

void HoldMemoryForAFailedAllocation() noexcept {
  Held();
  std::set_new_handler(&GiveBackAndFail);
}

void GiveBackHeldMemory() noexcept {
  Held().GiveBack();
}
