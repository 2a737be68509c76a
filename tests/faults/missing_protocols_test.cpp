// Each protocol that the board's drivers and setup look for, taken away in turn as on a machine
// that lacks it: unless setup cannot be without it, the driver still starts and setup opens.
#include <set>

#include <gmock/gmock.h>

#include "board/common/board.h"
#include "platform/protocols/board_register.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/device_path.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/abi/image.h"
#include "tests/faults/support/whole_machine.h"

namespace vorn::test {
namespace {

// Without these there is no setup to open, or no POST to reach it.
struct Required {
  EFI_GUID protocol;
  std::string_view why;
};
constexpr Required kRequired[] = {
    {board::BootManagerProtocol::kGuid, "the board's boot manager runs the POST"},
    {EFI_LOADED_IMAGE_PROTOCOL::kGuid, "the loaded image names the driver's own file"},
    {EFI_DEVICE_PATH_PROTOCOL::kGuid, "device paths find the driver's own file"},
    {EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, "the firmware volume holds the forms"},
    {EFI_HII_DATABASE_PROTOCOL::kGuid, "the HII database holds the forms"},
    {EFI_HII_STRING_PROTOCOL::kGuid, "the HII strings are every text"},
    {EFI_HII_FONT_PROTOCOL::kGuid, "the driver starts only with the HII fonts"},
    {EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, "graphics output is the graphical setup's screen"},
    {VendorPointerProtocol::kGuid,
     "the graphical setup does not run without the firmware's pointer driver"},
    {PostFlowProtocol::kGuid, "setup's own, through which the POST is run"},
    // Without it the processor's own instructions would be used, which have no machine here.
    {BoardRegisterProtocol::kGuid, "the board's model of the registers"},
};

bool IsRequired(const EFI_GUID& protocol) {
  return std::ranges::any_of(
      kRequired, [&](const Required& required) { return required.protocol == protocol; });
}

class MissingProtocols : public WholeMachine {};

TEST_F(MissingProtocols, SetupOpensWithoutEachOptionalOne) {
  ASSERT_TRUE(BootToALoader());
  KeepStore();
  ASSERT_FALSE(WritesOfASave().empty());
  // Those that were there to be found.
  const std::vector<EFI_GUID>& installed = firmware.handles().history();
  std::set<EFI_GUID> optional;
  for (const EFI_GUID& protocol : firmware.handles().lookup_log()) {
    if (std::ranges::find(installed, protocol) != installed.end() && !IsRequired(protocol))
      optional.insert(protocol);
  }
  ASSERT_GE(optional.size(), 20u);

  for (const EFI_GUID& protocol : optional) {
    ResetStore();
    WithholdNothing();
    Withhold(protocol);
    EXPECT_TRUE(OpenSetup()) << "setup did not open without " << testing::PrintToString(protocol);
  }
}

}  // namespace
}  // namespace vorn::test
