#include "post/screen/post_keys.h"

#include "engine/core/flow_state.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocols/board_post.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_keys.h"
#include "post/boot/ports.h"
#include "post/core/key_actions.h"
#include "post/screen/post_screen.h"
#include "post/screen/text_post_screen.h"
#include "resources/strings/post.h"

namespace vorn::post {
namespace {

using engine::Flow;

EFI_STATUS QueryPostKeys(BOOLEAN* enter_setup, uint32_t* boot_flow) {
  if (!enter_setup || !boot_flow) return EFI_INVALID_PARAMETER;
  engine::RunPostTick();
  *enter_setup = Flow().enter_setup_request();
  *boot_flow = ToUnderlying(Flow().boot_flow_request());
  return *enter_setup || *boot_flow != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

struct PostKeyState {
  bool boot_menu_message_shown = false;
  PostKeyQueryProtocol query{QueryPostKeys, StopPostKeyTimer,
                             [] { Port<DriveSecurityPort>().FreezeHddSecurity(); }};
  uefi::Installation query_installation;
  const PlatformSecurityData* security_data = nullptr;
};

// Nothing when no key waits, or when only a modifier or a lock key changed.
std::optional<KeyRecord> ReadWholeKey(VendorKeyCodeProtocol& keyboard) {
  const Result<KeyRecord> key = ReadKey(keyboard);
  if (!key || key->IsPartial()) return std::nullopt;
  return *key;
}

// A keypad's Del key gives a period while Num Lock is on.
bool IsSetupKey(const KeyRecord& key) {
  return IsKey(key, SCAN_DELETE, 0) || IsKey(key, SCAN_F2, 0) || IsKey(key, SCAN_NULL, u'.');
}

const BootKeyOption* FindBootKey(const KeyRecord& key) {
  for (const BootKeyOption& option : BootKeyOptions()) {
    if (IsKey(key, option.scan_code, option.character, option.shift_state)) return &option;
  }
  return nullptr;
}

void AskForBootMenu() {
  if (!std::exchange(Global<PostKeyState>().boot_menu_message_shown, true)) {
    // Only a word on the screen: the menu is asked for either way.
    IgnoreError(engine::PostFlowInterface().DisplayPostMessage(
        engine::OwnText(strings::kEnteringBootMenu).c_str()));
  }
  Flow().AskForBootMenu();
}

void LeaveLogo() {
  Screen().quiet_boot_flag = 0;
  EraseLogo();
  engine::RunHook(engine::QuietBootExitHook);
  InitPostMessageScreen();
}

void HandleKey(const KeyRecord& key) {
  if (IsSetupKey(key)) {
    Flow().AskForSetup();
  } else if (IsKey(key, SCAN_F8, 0)) {
    AskForBootMenu();
  } else if (const BootKeyOption* hot_key = FindBootKey(key)) {
    Flow().AskForHotKeyBoot(hot_key->boot_option);
  } else if (key.character == CHAR_TAB && key.scan_code == SCAN_NULL && Screen().quiet_boot_flag) {
    LeaveLogo();
  }
}

}  // namespace

void PollPostKeys(EFI_EVENT) {
  const EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  auto* keyboard = uefi::ProtocolOn<VendorKeyCodeProtocol>(system.ConsoleInHandle);
  if (!keyboard || !system.ConIn) return;
  if (Flow().HasRequest()) return;

  while (const auto key = ReadWholeKey(*keyboard)) {
    while (ReadWholeKey(*keyboard)) {
      // People hammer on the key: only the first of a burst counts.
    }
    HandleKey(*key);
  }
}

void PlatformTick(EFI_EVENT) {
  if (auto* platform = uefi::Locate<PlatformTickProtocol>()) TellPlatformTick(*platform);
}

void InstallPostKeyQuery() {
  auto& state = Global<PostKeyState>();
  state.query_installation = uefi::Install(state.query).ValueOr({});
  state.security_data = uefi::Locate<PlatformSecurityData>();
}

bool CheckPostPassword() {
  const PlatformSecurityData* data = Global<PostKeyState>().security_data;
  const bool is_checked = data && data->password_checked != 0 && data->check_again != 1 &&
                          uefi::GetVariableAs<uint8_t>(kCheckUserPasswordVariable).ValueOr(0) == 0;
  return !is_checked && engine::PromptPostPassword();
}

}  // namespace vorn::post
