// A checked cursor over IFR. Whatever the bytes are, it reads nothing beyond an opcode's own
// length and every walk ends.
#pragma once

#include "platform/base/byte_reader.h"
#include "platform/uefi/abi/ifr.h"

namespace vorn::engine {

class OpcodeRange;

class Opcode {
 public:
  // No opcode: false, with no code, no length and all fields zero.
  Opcode() = default;

  // The opcode that `ifr` begins with, or none if its length is impossible. A control's `opcode`
  // and `condition` convert to it.
  Opcode(ByteSpan ifr);

  explicit operator bool() const { return !ifr_.empty(); }
  bool operator==(const Opcode& other) const { return ifr_.data() == other.ifr_.data(); }

  EFI_IFR_OPCODE code() const { return header_.OpCode; }
  size_t length() const { return header_.LengthAndScope & EFI_IFR_OP_HEADER::kLengthMask; }
  bool opens_scope() const { return header_.LengthAndScope & EFI_IFR_OP_HEADER::kScope; }

  template <std::same_as<EFI_IFR_OPCODE>... Codes>
  bool Is(Codes... codes) const {
    return ((code() == codes) || ...);
  }

  ByteSpan bytes() const { return ifr_.first(length()); }
  // From this opcode to the end of the package.
  ByteSpan ifr() const { return ifr_; }

  // The opcode's fields. Those that a shorter opcode lacks are zero.
  template <PlainData Record>
  Record As() const {
    Record record{};
    CopyTo(AsWritableBytes(record));
    return record;
  }

  // What the opcode holds behind those fields.
  template <PlainData Record>
  ByteReader After() const {
    return ByteReader(bytes()).From(sizeof(Record)).ValueOr({});
  }

  // The opcode that follows, which is the first of this one's scope if it opens one.
  Opcode Next() const { return ifr_.subspan(length()); }
  // The opcode that follows this one and its whole scope.
  Opcode NextSibling() const;

  // Every opcode in the scope at any depth, without the END that closes it.
  OpcodeRange Scope() const;
  Opcode FindInScope(EFI_IFR_OPCODE code) const;

  // For two opcodes of the same package.
  bool IsBefore(const Opcode& other) const { return ifr_.size() > other.ifr_.size(); }
  size_t DistanceTo(const Opcode& later) const { return ifr_.size() - later.ifr_.size(); }

 private:
  void CopyTo(MutableByteSpan record) const;

  ByteSpan ifr_;
  EFI_IFR_OP_HEADER header_{};
};

// Opcodes from a first one up to the END of the scope that it lies in, for a range-based `for`.
class OpcodeRange {
 public:
  struct End {};

  explicit OpcodeRange(Opcode first) : current_(first) {}

  OpcodeRange begin() const { return *this; }
  End end() const { return {}; }

  Opcode operator*() const { return current_; }
  OpcodeRange& operator++();
  bool operator==(End) const { return !current_ || (depth_ == 0 && current_.Is(EFI_IFR_END_OP)); }

 private:
  Opcode current_;
  size_t depth_ = 0;
};

}  // namespace vorn::engine
