// The keys that the POST screen listens for, and the consoles that it waits for.
#include "post/screen/post_keys.h"

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/post_flow_protocol.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/core/key_actions.h"
#include "post/screen/post_screen.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using engine::Flow;
using engine::PostFlowState;
using test::CharacterKey;
using test::ScanKey;

class PostKeysTest : public test::EngineTest {
 protected:
  PostKeysTest() {
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
  }

  void SetQuietBoot(QuietBoot quiet_boot) {
    PasswordVariable passwords{};
    passwords.quiet_boot = quiet_boot;
    firmware.variables().Put(kPasswordVariable, AsBytes(passwords));
  }
};

// Every hot key compares its modifiers this way: a pair given whole means either of its keys.
TEST(MatchShiftState, APairGivenWholeTakesEitherKeyAndTheRestIsExact) {
  constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
  const struct {
    uint32_t actual;
    uint32_t pattern;
    bool matches;
  } cases[] = {
      {EFI_LEFT_SHIFT_PRESSED, kEitherShift, true},
      {0, kEitherShift, false},
      {EFI_RIGHT_CONTROL_PRESSED, EFI_RIGHT_CONTROL_PRESSED | EFI_SHIFT_STATE_VALID, true},
      {EFI_LEFT_CONTROL_PRESSED, EFI_RIGHT_CONTROL_PRESSED, false},
      {EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED, kEitherShift, false},
      {EFI_RIGHT_SHIFT_PRESSED | EFI_MENU_KEY_PRESSED, kEitherShift, false},
      {EFI_SHIFT_STATE_VALID, 0, true},
  };
  for (const auto& [actual, pattern, matches] : cases) {
    EXPECT_EQ(MatchShiftState(actual, pattern), matches) << std::hex << actual << " " << pattern;
  }
}

TEST_F(PostKeysTest, DelAndF2AskForSetupAndF8ForTheBootMenu) {
  const struct {
    KeyRecord key;
    bool enter_setup;
    BootFlow boot_flow;
  } cases[] = {
      {ScanKey(SCAN_DELETE), true, BootFlow::kNormal},
      {ScanKey(SCAN_F2), true, BootFlow::kNormal},
      {CharacterKey(u'.'), true, BootFlow::kNormal},  // Del on the keypad.
      {ScanKey(SCAN_DELETE, EFI_LEFT_CONTROL_PRESSED), false, BootFlow::kNormal},
      {ScanKey(SCAN_F2, EFI_RIGHT_ALT_PRESSED), false, BootFlow::kNormal},
      {ScanKey(SCAN_F8), false, BootFlow::kBootMenu},
      {CharacterKey(u'd'), false, BootFlow::kNormal},
  };
  for (const auto& [key, enter_setup, boot_flow] : cases) {
    SCOPED_TRACE(testing::Message() << key.scan_code << "/" << int{key.character});
    Flow() = {};
    firmware.keyboard().Press(key);
    firmware.Advance(firmware.keyboard().gap);
    PollPostKeys();
    EXPECT_EQ(firmware.keyboard().unread(), 0U);
    EXPECT_EQ(Flow().enter_setup_request(), enter_setup);
    EXPECT_EQ(Flow().boot_flow_request(), boot_flow);
  }
}

// Other drivers ask through the query protocol, which polls the keys itself.
TEST_F(PostKeysTest, TheQueryIsNotReadyUntilAKeyAskedForSetup) {
  InstallPostKeyQuery();
  const auto* query = uefi::Locate<PostKeyQueryProtocol>();
  ASSERT_TRUE(query);
  BOOLEAN enter_setup = true;
  uint32_t boot_flow = 1;
  EXPECT_EQ(query->QueryPostKeys(&enter_setup, &boot_flow), EFI_NOT_READY);
  EXPECT_FALSE(enter_setup);
  EXPECT_EQ(boot_flow, 0u);

  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  firmware.Advance(firmware.keyboard().gap);
  EXPECT_OK(query->QueryPostKeys(&enter_setup, &boot_flow));
  EXPECT_TRUE(enter_setup);
}

TEST_F(PostKeysTest, TabLeavesTheLogoForTheMessagesSoFar) {
  SetQuietBoot(QuietBoot::kOn);
  const EFI_HANDLE input = uefi::SystemTable().ConsoleInHandle;
  ASSERT_OK(RegisterConsoleNotifications());
  ASSERT_EQ(Flow().post_flow_state(), PostFlowState::kGraphicsPostScreen);
  EXPECT_EQ(uefi::SystemTable().ConsoleInHandle, input);
  const PostFlowProtocol& post = engine::PostFlowInterface();
  EXPECT_OK(post.DisplayPostMessage(u"Found SATA disk"));
  EXPECT_FALSE(firmware.console().Shows(u"Found"));

  firmware.keyboard().Press(CharacterKey(CHAR_TAB));
  PollPostKeys();
  EXPECT_EQ(Flow().post_flow_state(), PostFlowState::kTextPostScreen);
  EXPECT_TRUE(firmware.console().Shows(u"Found SATA disk"));
  EXPECT_EQ(Screen().quiet_boot_flag, 0);
  EXPECT_FALSE(Flow().enter_setup_request());
  for (const uint32_t pixel : firmware.display().pixels()) ASSERT_EQ(pixel & 0xFFFFFF, 0U);

  // Once in text, the key does nothing more.
  EXPECT_OK(post.DisplayPostMessage(u"Second"));
  firmware.keyboard().Press(CharacterKey(CHAR_TAB));
  firmware.Advance(firmware.keyboard().gap);
  PollPostKeys();
  EXPECT_EQ(firmware.keyboard().unread(), 0U);
  EXPECT_TRUE(firmware.console().Shows(u"Found SATA disk\n"));
  EXPECT_TRUE(firmware.console().Shows(u"Second\n"));
}

TEST_F(PostKeysTest, WithoutConsoleControlThePostScreenWaitsForTheFlow) {
  SetQuietBoot(QuietBoot::kOff);
  firmware.Remove<EFI_CONSOLE_CONTROL_PROTOCOL>();
  ASSERT_OK(RegisterConsoleNotifications());
  EXPECT_EQ(Flow().post_flow_state(), PostFlowState::kInitial);

  EnsurePostScreen();
  EXPECT_EQ(Flow().post_flow_state(), PostFlowState::kTextPostScreen);
  EXPECT_OK(engine::PostFlowInterface().DisplayPostMessage(u"Ready"));
  EXPECT_TRUE(firmware.console().Shows(u"Ready"));
}

// Each watch that the firmware refuses fails the start, so that the driver does not run half-blind.
TEST_F(PostKeysTest, ARefusedConsoleWatchFailsTheRegistration) {
  static const EFI_GUID* refused = nullptr;
  static auto* const register_notify = uefi::Boot().RegisterProtocolNotify;
  const ScopedValue refuse(
      uefi::Boot().RegisterProtocolNotify,
      +[](const EFI_GUID* protocol, EFI_EVENT event, void** key) {
        if (*protocol == *refused) return EFI_OUT_OF_RESOURCES;
        return register_notify(protocol, event, key);
      });
  for (const EFI_GUID* protocol :
       {&EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, &EFI_CONSOLE_CONTROL_PROTOCOL::kGuid,
        &EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, &EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid,
        &VendorPointerProtocol::kGuid}) {
    refused = protocol;
    EXPECT_EQ(RegisterConsoleNotifications(), EFI_OUT_OF_RESOURCES);
  }
}

}  // namespace
}  // namespace vorn::post
