// Who keeps the toolkit's objects alive: `Ref<T>` shares ownership, `Weak<T>` only remembers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/base/scope.h"

namespace vorn::toolkit {

// Made with MakeRef, and destroyed with its last Ref.
class RefCounted : Pinned {
 public:
  void Retain() { ++references_; }
  void Release() {
    if (--references_ == 0) Destroy();
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  void Destroy();

  uint32_t references_ = 0;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {
    if (object_) object_->Retain();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) object_->Release();
  }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const T* other) const { return object_ == other; }

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Arguments>
Ref<T> MakeRef(Arguments&&... arguments) {
  return Ref<T>(new T(std::forward<Arguments>(arguments)...));
}

namespace internal {

struct Liveness final : RefCounted {
  bool alive = true;
};

}  // namespace internal

// Something that a Weak can point at, however it is owned.
class WeakTarget {
 public:
  WeakTarget(const WeakTarget&) = delete;
  WeakTarget& operator=(const WeakTarget&) = delete;

  bool expired() const { return expired_; }

 protected:
  WeakTarget() = default;
  ~WeakTarget() { Expire(); }

  // Ahead of the destruction: every handle, also one made later, is null from now on.
  void Expire() {
    expired_ = true;
    if (liveness_) liveness_->alive = false;
  }

 private:
  template <typename T>
  friend class Weak;

  Ref<internal::Liveness> Watch() const;

  mutable Ref<internal::Liveness> liveness_;
  bool expired_ = false;
};

// A pointer that turns null when its target is gone.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* object) : object_(object), liveness_(object ? object->Watch() : nullptr) {}

  T* get() const { return liveness_ && liveness_->alive ? object_ : nullptr; }
  T& operator*() const { return *get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* object_ = nullptr;
  Ref<internal::Liveness> liveness_;
};

}  // namespace vorn::toolkit
