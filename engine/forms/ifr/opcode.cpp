#include "engine/forms/ifr/opcode.h"

#include <algorithm>

namespace vorn::engine {

Opcode::Opcode(ByteSpan ifr) {
  const auto header = ByteReader(ifr).Peek<EFI_IFR_OP_HEADER>().ValueOr({});
  const size_t length = header.LengthAndScope & EFI_IFR_OP_HEADER::kLengthMask;
  if (length < sizeof(header) || length > ifr.size()) return;
  ifr_ = ifr;
  header_ = header;
}

void Opcode::CopyTo(MutableByteSpan record) const {
  std::copy_n(ifr_.begin(), std::min(length(), record.size()), record.begin());
}

Opcode Opcode::NextSibling() const {
  if (!opens_scope()) return Next();
  OpcodeRange inner = Scope();
  while (inner != inner.end()) ++inner;
  return (*inner).Next();
}

OpcodeRange Opcode::Scope() const { return OpcodeRange(opens_scope() ? Next() : Opcode()); }

Opcode Opcode::FindInScope(EFI_IFR_OPCODE code) const {
  for (const Opcode inner : Scope()) {
    if (inner.Is(code)) return inner;
  }
  return {};
}

OpcodeRange& OpcodeRange::operator++() {
  if (current_.Is(EFI_IFR_END_OP)) {
    --depth_;
  } else if (current_.opens_scope()) {
    ++depth_;
  }
  current_ = current_.Next();
  return *this;
}

}  // namespace vorn::engine
