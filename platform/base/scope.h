// Guards that put something back when a scope ends, whichever way it ends.
#pragma once

#include <type_traits>
#include <utility>

namespace vorn {

// A base for objects that others point at, and for guards.
class Pinned {
 public:
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

 protected:
  Pinned() = default;
  ~Pinned() = default;
};

template <typename Action>
class [[nodiscard]] ScopeExit : Pinned {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

// Gives a variable another value for as long as the guard lives.
template <typename T>
class [[nodiscard]] ScopedValue : Pinned {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), earlier_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(earlier_); }

 private:
  T& variable_;
  T earlier_;
};

}  // namespace vorn
