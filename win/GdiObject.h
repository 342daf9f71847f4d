#pragma once

#include <windows.h>

// Sole owner of a GDI object (font, brush): deleted once, never copied.
// Stock objects must not be put in here: deleting them is an error.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle object) noexcept : object_(object) {}
  GdiObject(GdiObject&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  Handle Get() const noexcept { return object_; }
  void Reset() noexcept {
    if (object_) DeleteObject(object_);
    object_ = nullptr;
  }

 private:
  Handle object_ = nullptr;
};

using OwnedFont = GdiObject<HFONT>;
using OwnedBrush = GdiObject<HBRUSH>;
