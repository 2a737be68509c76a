// Containers for passwords: every block that they ever held is wiped before it is freed.
#pragma once

#include <memory>
#include <string_view>

#include "platform/base/bytes.h"

namespace vorn {

// Zeroes bytes in a way that the optimiser cannot drop.
inline void Wipe(MutableByteSpan bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, size_t count) {
    Wipe({reinterpret_cast<uint8_t*>(block), count * sizeof(T)});
    std::allocator<T>().deallocate(block, count);
  }
  bool operator==(const WipingAllocator&) const = default;
};

using SecretBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

// Not a std::u16string, which keeps short texts inside the object where no allocator sees them.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::u16string_view text) {
    for (const char16_t character : text) Append(character);
  }

  bool empty() const { return size() == 0; }
  size_t size() const { return terminated_.empty() ? 0 : terminated_.size() - 1; }
  const char16_t* c_str() const { return terminated_.empty() ? u"" : terminated_.data(); }
  std::u16string_view view() const { return {c_str(), size()}; }
  std::span<char16_t> characters() { return {terminated_.data(), size()}; }

  void Append(char16_t character) {
    if (terminated_.empty()) terminated_.push_back(0);
    terminated_.back() = character;
    terminated_.push_back(0);
  }

  void RemoveLast() {
    if (empty()) return;
    terminated_.pop_back();
    terminated_.back() = 0;
  }

  void Clear() { *this = SecretText(); }
  bool operator==(const SecretText& other) const { return view() == other.view(); }

 private:
  std::vector<char16_t, WipingAllocator<char16_t>> terminated_;
};

}  // namespace vorn
