// What each BootFlow value makes of the POST: the page that setup opens on, whether booting is
// allowed, whether the wait ends, and what is tried when nothing has booted.
#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/ports.h"
#include "engine/forms/tables.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/base/scope.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/protocol.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"

namespace vorn::engine {
namespace {

using testing::IsEmpty;

constexpr uint16_t kErrorPageClass = 0xF00C;
constexpr uint32_t kUnlisted = 0x1234;

struct CountingLaunches : test::IdleBootOptions {
  void LaunchRemovableMediaLoader() override { tried.emplace_back("removable media"); }
  void LaunchShell() override { tried.emplace_back("shell"); }

  std::vector<std::string> tried;
};

class BootFlowRows : public test::EngineTest {
 protected:
  // The only page of these tables is the one that the error row opens.
  BootFlowRows() {
    tools::forms::FormSet error_page = FormSetOf({});
    error_page.form_class = kErrorPageClass;
    AddDriver(error_page);
    OpenSetup();
  }

  void Put(const uefi::VariableKey& key, uint32_t value) {
    firmware.variables().Put(key, AsBytes(value), uefi::kVolatileBootTime);
  }

  static PageId ErrorPage() {
    for (const auto& page : Tables().pages) {
      if (page->handle && page->form_id == 1) return page->page_id;
    }
    return kRootPage;
  }

  CountingLaunches& launches = BindPort<BootOptionsPort, CountingLaunches>();
};

TEST_F(BootFlowRows, EachValueOpensItsPageAllowsBootingAndFallsBackAsItsRowSays) {
  const struct {
    const char* what;
    uint32_t boot_flow;
    uint32_t tpm_boot_flow;
    bool asked_before;  // For setup.
    EFI_STATUS entry;
    bool asked_after;
    BootFlow request;
    EFI_STATUS fallback;
    std::vector<std::string> tried;
  } cases[] = {
      {"normal", 0, 0, true, EFI_SUCCESS, true, BootFlow::kNormal, EFI_UNSUPPORTED, {}},
      {"unlisted", kUnlisted, 0, true, EFI_SUCCESS, true, BootFlow::kNormal, EFI_SUCCESS, {}},
      {"error page", 1, 0, false, EFI_UNSUPPORTED, true, BootFlow::kNormal, EFI_NOT_STARTED, {}},
      {"TPM's error page",
       0,
       1,
       false,
       EFI_UNSUPPORTED,
       true,
       BootFlow::kNormal,
       EFI_NOT_STARTED,
       {}},
      {"recovery page missing",
       2,
       0,
       false,
       EFI_SUCCESS,
       false,
       BootFlow::kNormal,
       EFI_NOT_STARTED,
       {}},
      {"no setup", 5, 0, true, EFI_NOT_STARTED, false, BootFlow::kNormal, EFI_NOT_STARTED, {}},
      {"TPM's fast boot",
       5,
       7,
       true,
       EFI_NOT_STARTED,
       false,
       BootFlow::kFastBoot,
       EFI_UNSUPPORTED,
       {"removable media", "shell"}},
  };
  for (const auto& given : cases) {
    Put(kBootFlowVariable, given.boot_flow);
    Put(kTpmBootFlowVariable, given.tpm_boot_flow);
    Flow() = {};
    if (given.asked_before) Flow().AskForSetup();
    launches.tried.clear();

    EXPECT_EQ(RunBootFlowEntry(), given.entry) << given.what;
    EXPECT_EQ(Flow().enter_setup_request(), given.asked_after) << given.what;
    EXPECT_EQ(Flow().boot_flow_request(), given.request) << given.what;
    if (given.asked_after && !given.asked_before) {
      EXPECT_EQ(Flow().start_page_id(), ErrorPage()) << given.what;
    }
    EXPECT_THAT(launches.tried, IsEmpty()) << given.what;
    EXPECT_EQ(RunBootFlowFallback(), given.fallback) << given.what;
    EXPECT_EQ(launches.tried, given.tried) << given.what;
  }

  EXPECT_NE(ErrorPage(), kRootPage);
}

TEST_F(BootFlowRows, TheBootMenuOpensSetupUnlessOnlyAUserMayBeThere) {
  const auto passwords = [](bool user, bool administrator) {
    return ByteWriter()
        .Write(EncodePassword(user ? u"guest" : u"", PasswordVariable::kFieldSize))
        .Write(EncodePassword(administrator ? u"root" : u"", PasswordVariable::kFieldSize))
        .Write(QuietBoot::kOff)
        .Take();
  };
  const struct {
    bool user;
    bool administrator;
    AccessLevel level;
    bool enters_setup;
  } cases[] = {{false, false, AccessLevel::kNone, true},
               {true, false, AccessLevel::kNone, false},
               {true, false, AccessLevel::kAdministrator, false},
               {false, true, AccessLevel::kNone, true},
               {true, true, AccessLevel::kNone, true},
               {true, true, AccessLevel::kAdministrator, true},
               {true, true, AccessLevel::kUser, false}};
  Put(kBootFlowVariable, ToUnderlying(BootFlow::kBootMenu));
  for (const auto& [user, administrator, level, enters_setup] : cases) {
    ASSERT_OK(SetVariableValueQuiet(VariableIndex::kPasswords, 0, passwords(user, administrator)));
    Flow() = {};
    Flow().GrantAccess(level);
    Flow().StartPostFlow();

    EXPECT_OK(RunBootFlowEntry());
    const auto context = testing::Message() << "user " << user << ", administrator "
                                            << administrator << ", level " << ToUnderlying(level);
    EXPECT_EQ(Flow().enter_setup_request(), enters_setup) << context;
    EXPECT_EQ(Flow().post_flow_state(),
              enters_setup ? PostFlowState::kBootMenu : PostFlowState::kFlowRunning)
        << context;
  }
}

struct PickingLaunches : test::IdleBootOptions {
  std::vector<std::optional<EFI_STRING_ID>> NameBootNowEntries() override { return {1, 2}; }
  void SelectBootNowEntry(std::optional<uint16_t> entry) override { picked.push_back(entry); }

  std::vector<std::optional<uint16_t>> picked;
};

EFI_STATUS g_menu_answer = EFI_SUCCESS;
uint16_t g_menu_pick = 0;

EFI_STATUS AnswerMenu(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, PopupMenuItem*, uint16_t,
                      uint16_t* selected) {
  *selected = g_menu_pick;
  return g_menu_answer;
}

// Esc in the boot menu boots as if no menu had been shown, whether the text menu aborts or setup's
// own list answers that it has nothing; a pick boots that entry.
TEST_F(BootFlowRows, EscInTheBootMenuLeavesTheBootToTheDefaults) {
  PostFlowProtocol* const post_flow = uefi::Locate<PostFlowProtocol>();
  ASSERT_NE(post_flow, nullptr);
  const ScopeExit restore(
      [post_flow, earlier = std::exchange(post_flow->DisplayPostPopupMenu, AnswerMenu)] {
        post_flow->DisplayPostPopupMenu = earlier;
      });
  PickingLaunches& launches = BindPort<BootOptionsPort, PickingLaunches>();
  const struct {
    EFI_STATUS answer;
    uint16_t pick;
    std::optional<uint16_t> booted;
  } cases[] = {
      {EFI_ABORTED, 0, std::nullopt}, {EFI_UNSUPPORTED, 0, std::nullopt}, {EFI_SUCCESS, 1, 1}};
  for (const auto& [answer, pick, booted] : cases) {
    g_menu_answer = answer;
    g_menu_pick = pick;
    launches.picked.clear();
    ShowSetupBootMenu();
    EXPECT_THAT(launches.picked, testing::ElementsAre(booted))
        << "answer " << static_cast<uint64_t>(answer);
  }
}

}  // namespace
}  // namespace vorn::engine
