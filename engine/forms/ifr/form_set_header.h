// Checks a forms package once, and reads what it says about itself.
#pragma once

#include "engine/forms/ifr/opcode.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

struct FormSetHeader {
  bool HasForm(EFI_FORM_ID id) const;

  FormSetGuidRecord identity{};
  EFI_GUID class_guid{};  // The first one; no other counts.
  EFI_STRING_ID title = 0;
  EFI_STRING_ID help = 0;
  std::vector<EFI_FORM_ID> form_ids;  // Sorted.
};

// The opcode behind the package's header.
Opcode FirstOpcode(ByteSpan package);

// Describes the package's first form set. EFI_UNSUPPORTED unless it is a forms package that begins
// with one; EFI_INVALID_PARAMETER unless the opcodes fill it exactly and every scope is closed.
Result<FormSetHeader> ReadFormSetHeader(ByteSpan package);

}  // namespace vorn::engine
