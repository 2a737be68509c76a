// The GUID opcodes that the forms of this platform use.
#pragma once

#include "platform/uefi/abi/ifr.h"

namespace vorn {

struct [[gnu::packed]] IfrExtension {
  static constexpr EFI_GUID kGuid = "0F0B1735-87A0-4193-B266-538C38AF48CE"_guid;
  enum class Kind : uint8_t { kLabel = 0, kClass = 3, kSubclass = 4 };

  EFI_IFR_OP_HEADER header;
  EFI_GUID guid;
  Kind kind;
  uint16_t value;
};
static_assert(sizeof(IfrExtension) == 21);

// In a checkbox's scope, it makes the control a ControlType::kMarkedCheckbox.
inline constexpr EFI_GUID kMarkedCheckboxGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

}  // namespace vorn
