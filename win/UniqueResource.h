#pragma once

// Sole owner of a system resource: released once, never copied. `Traits`
// gives the resource type, the values that mean "none" and how to release it.
template <class Traits>
class UniqueResource {
 public:
  using Type = typename Traits::Type;

  UniqueResource() = default;
  explicit UniqueResource(Type resource) noexcept : resource_(resource) {}
  UniqueResource(UniqueResource&& other) noexcept : resource_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  ~UniqueResource() { Reset(); }

  Type Get() const noexcept { return resource_; }
  explicit operator bool() const noexcept { return Traits::Valid(resource_); }
  Type Release() noexcept {
    Type resource = resource_;
    resource_ = Type{};
    return resource;
  }
  void Reset(Type resource = Type{}) noexcept {
    if (Traits::Valid(resource_)) Traits::Close(resource_);
    resource_ = resource;
  }
  // For calls that fill in a resource through a pointer.
  Type* Put() noexcept {
    Reset();
    return &resource_;
  }

 private:
  Type resource_{};
};
