// Errors as values: `Result<T>` is a T or the status that says why there is none, and `TRY` hands
// a failure on to the caller.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/base/assert.h"
#include "platform/uefi/abi/status.h"

namespace vorn {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(EFI_STATUS error) : status_(error) { VORN_ASSERT(IsError(error)); }

  template <typename U = T>
    requires(std::is_convertible_v<U &&, T> && !std::is_same_v<std::decay_t<U>, EFI_STATUS> &&
             !std::is_same_v<std::decay_t<U>, Result>)
  Result(U&& value) : value_(std::forward<U>(value)) {}

  explicit operator bool() const { return value_.has_value(); }
  EFI_STATUS status() const { return status_; }

  T& operator*() & { return *operator->(); }
  const T& operator*() const& { return *operator->(); }
  T operator*() && { return std::move(*operator->()); }

  T* operator->() {
    VORN_ASSERT(value_);
    return &*value_;
  }
  const T* operator->() const {
    VORN_ASSERT(value_);
    return &*value_;
  }

  T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
  std::optional<T> value_;
};

constexpr EFI_STATUS StatusOf(EFI_STATUS status) { return status; }

template <typename T>
EFI_STATUS StatusOf(const Result<T>& result) {
  return result.status();
}

// Says in so many words that nothing can or should be done about a failure here.
template <typename Outcome>
void IgnoreError(const Outcome& outcome) {
  static_cast<void>(StatusOf(outcome));
}

// For work that goes on after a failure and reports the first one at the end.
class FirstError {
 public:
  void Note(EFI_STATUS status) {
    if (IsError(status) && !IsError(first_)) first_ = status;
  }
  EFI_STATUS status() const { return first_; }

 private:
  EFI_STATUS first_ = EFI_SUCCESS;
};

namespace internal {

inline void Unwrap(EFI_STATUS) {}

template <typename T>
T Unwrap(Result<T>&& result) {
  return *std::move(result);
}

}  // namespace internal
}  // namespace vorn

// Evaluates a status or a Result. An error is returned from the enclosing function; otherwise the
// expression has the Result's value.
#define TRY(...)                                                                    \
  ({                                                                                \
    auto vorn_tried = (__VA_ARGS__);                                                \
    if (IsError(::vorn::StatusOf(vorn_tried))) return ::vorn::StatusOf(vorn_tried); \
    ::vorn::internal::Unwrap(std::move(vorn_tried));                                \
  })
