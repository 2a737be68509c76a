// The variables that a board has when it leaves the factory. Those that exist are left alone.
#include "platform/protocols/board_variables.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"

namespace vorn::board {
namespace {

constexpr SIBoardItemControl kItems{.boot_override_key = 1,
                                    .show_post_prompt = 1,
                                    .reports_master_password = 1,
                                    .internet_update = 1};

constexpr PasswordVariable kNoPasswordsAndLogo{.quiet_boot = QuietBoot::kOn};

EFI_STATUS Provide(const uefi::VariableKey& key, uint32_t attributes, ByteSpan value) {
  return uefi::VariableExists(key) ? EFI_SUCCESS : uefi::SetVariable(key, attributes, value);
}

}  // namespace

EFI_STATUS StartFactorySettings(EFI_HANDLE) {
  TRY(Provide(kBoardItemControlVariable, uefi::kVolatileBootTime, AsBytes(kItems)));
  return Provide(kPasswordVariable, uefi::kPersistentBootTime, AsBytes(kNoPasswordsAndLogo));
}

}  // namespace vorn::board
