// Each protocol that the board's drivers and setup look for, taken away in turn as on a machine that
// lacks it: unless setup cannot be without it, the driver still starts and setup opens.
#include <set>

#include <gmock/gmock.h>

#include "tests/faults/support/whole_machine.h"

namespace vorn::test {
namespace {

// Without these there is no setup to open, or no POST to reach it.
struct Required {
  EFI_GUID protocol;
  std::string_view why;
};
constexpr Required kRequired[] = {
    {"2F8D6C13-A4E7-4B50-B9D2-61C08E5A73F4"_guid, "the board's boot manager runs the POST"},
    {"5B1B31A1-9562-11D2-8E3F-00A0C969723B"_guid, "the loaded image names the driver's own file"},
    {"09576E91-6D3F-11D2-8E39-00A0C969723B"_guid, "device paths find the driver's own file"},
    {"220E73B6-6BDB-4413-8405-B974B108619A"_guid, "the firmware volume holds the forms"},
    {"EF9FC172-A1B2-4693-B327-6D32FC416042"_guid, "the HII database holds the forms"},
    {"0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid, "the HII strings are every text"},
    {"E9CA4775-8657-47FC-97E7-7ED65A084324"_guid, "the driver starts only with the HII fonts"},
    {"9042A9DE-23DC-4A38-96FB-7ADED080516A"_guid, "graphics output is the graphical setup's screen"},
    {"C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid, "the graphical setup does not run without the "
                                                  "firmware's pointer driver"},
    {"8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid, "setup's own, through which the POST is run"},
    // Without it the processor's own instructions would be used, which have no machine here.
    {"5D0F6A52-7C1B-4E39-9B64-2A81C3E7D415"_guid, "the board's model of the registers"},
};

bool IsRequired(const EFI_GUID& protocol) {
  return std::ranges::any_of(kRequired,
                             [&](const Required& required) { return required.protocol == protocol; });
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
