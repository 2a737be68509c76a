// The setup's password variable, which also says whether POST shows the logo.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

enum class QuietBoot : uint8_t { kOff, kOn, kNativeMode };

struct [[gnu::packed]] PasswordVariable {
  static constexpr size_t kMaxLength = 20;
  static constexpr size_t kFieldSize = kMaxLength * sizeof(char16_t);
  static constexpr size_t kPasswordsSize = 2 * kFieldSize;

  // Encoded UCS-2. All zero means that there is no such password.
  uint8_t user[kFieldSize];
  uint8_t administrator[kFieldSize];
  QuietBoot quiet_boot;
};
static_assert(sizeof(PasswordVariable) == 81);

}  // namespace vorn
