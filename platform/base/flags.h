// A set of the bits of one enum, laid out exactly like the enum's underlying integer.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace vorn {

// Packed, so that it can be a field of a record with a fixed layout.
template <typename Bit>
class [[gnu::packed]] Flags {
 public:
  using Raw = std::underlying_type_t<Bit>;

  constexpr Flags() = default;
  constexpr Flags(Bit bit) : raw_(static_cast<Raw>(bit)) {}
  constexpr Flags(std::initializer_list<Bit> bits) {
    for (const Bit bit : bits) Set(bit);
  }

  static constexpr Flags FromRaw(Raw raw) { return Flags(static_cast<Bit>(raw)); }
  constexpr Raw raw() const { return raw_; }

  // Whether any of the given bits is set.
  constexpr bool Has(Flags bits) const { return (raw_ & bits.raw_) != 0; }
  constexpr void Set(Flags bits, bool on = true) {
    raw_ = static_cast<Raw>(on ? raw_ | bits.raw_ : raw_ & ~bits.raw_);
  }
  constexpr void Clear(Flags bits) { Set(bits, false); }

  constexpr Flags operator|(Flags other) const { return FromRaw(raw_ | other.raw_); }
  constexpr Flags operator&(Flags other) const { return FromRaw(raw_ & other.raw_); }
  constexpr bool operator==(const Flags&) const = default;

 private:
  Raw raw_ = 0;
};

}  // namespace vorn
