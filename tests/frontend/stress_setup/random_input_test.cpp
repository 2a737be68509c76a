// Setup under a long stream of seeded random keys and pointer gestures: it keeps answering, and
// nothing reaches the variable store unless a save put it there.
#include <cstdlib>
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/setup_variables.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;

constexpr uint32_t kSeed = 20261229;
constexpr size_t kEventCount = 100'000;
// A longer run than CI's, outside it: see tests/fuzz/README.md.
size_t EventCount() {
  const char* asked = std::getenv("VORN_STRESS_EVENTS");
  return asked ? std::strtoull(asked, nullptr, 10) : kEventCount;
}
// Few enough that a leak is caught close to the gesture that caused it.
constexpr size_t kEventsPerRound = 25;
// Every save counts itself here, last of all.
constexpr uefi::VariableKey kSaveCount{u"SetUpdateCountVar",
                                       "81C76078-BFDE-4368-9790-570914C01A65"_guid};

constexpr KeyRecord kKeys[] = {
    ScanKey(SCAN_UP),
    ScanKey(SCAN_DOWN),
    ScanKey(SCAN_LEFT),
    ScanKey(SCAN_RIGHT),
    ScanKey(SCAN_PAGE_UP),
    ScanKey(SCAN_PAGE_DOWN),
    ScanKey(SCAN_HOME),
    ScanKey(SCAN_END),
    ScanKey(SCAN_F1),
    ScanKey(SCAN_F2),
    ScanKey(SCAN_F3),
    ScanKey(SCAN_F4),
    ScanKey(SCAN_F5),
    ScanKey(SCAN_F6),
    ScanKey(SCAN_F7),
    ScanKey(SCAN_F8),
    ScanKey(SCAN_F9),
    ScanKey(SCAN_F10),
    ScanKey(SCAN_F11),
    ScanKey(SCAN_F12),
    ScanKey(SCAN_DELETE),
    ScanKey(SCAN_INSERT),
    kEnterKey,
    kEscapeKey,
    CharacterKey(u'\t'),
    CharacterKey(u' '),
    CharacterKey(u'+'),
    CharacterKey(u'-'),
    CharacterKey(u'0'),
    CharacterKey(u'7'),
    CharacterKey(u'9'),
    CharacterKey(u'a'),
    CharacterKey(u'Z'),
    CharacterKey(u'.'),
    CharacterKey(CHAR_BACKSPACE),
};

enum class Gesture { kKey, kClick, kMove, kWheel, kRightClick, kDrag };
constexpr Gesture kGestures[] = {
    Gesture::kKey,   Gesture::kKey,  Gesture::kKey,   Gesture::kKey,        Gesture::kClick,
    Gesture::kClick, Gesture::kMove, Gesture::kWheel, Gesture::kRightClick, Gesture::kDrag};

class RandomInput : public FirmwareTest {
 protected:
  // Each draw in its own statement, so that the stream is the same whatever the compiler's order
  // of evaluating arguments.
  void Feed(std::mt19937& random) {
    const auto pick = [&](size_t count) {
      return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    Pointer& pointer = firmware.pointer();
    const auto move_anywhere = [&] {
      const auto x = static_cast<int32_t>(pick(firmware.display().width()));
      const auto y = static_cast<int32_t>(pick(firmware.display().height()));
      pointer.MoveTo(x, y);
    };
    const auto click = [&](PointerButtonCode button) {
      move_anywhere();
      pointer.Press(button);
      pointer.Lift();
    };
    switch (kGestures[pick(std::size(kGestures))]) {
      case Gesture::kKey: firmware.keyboard().Press(kKeys[pick(std::size(kKeys))]); break;
      case Gesture::kClick: click(PointerButtonCode::kLeft); break;
      case Gesture::kMove: move_anywhere(); break;
      case Gesture::kWheel:
        click(pick(2) ? PointerButtonCode::kWheelUp : PointerButtonCode::kWheelDown);
        break;
      case Gesture::kRightClick: click(PointerButtonCode::kRight); break;
      case Gesture::kDrag:
        move_anywhere();
        pointer.Press();
        move_anywhere();
        pointer.Lift();
        break;
    }
  }

  bool Drained() { return !firmware.keyboard().unread() && !firmware.pointer().unread(); }
};

// Written at once, as the user acts, by design.
constexpr std::u16string_view kStoredAtOnce[] = {
    u"EnterQvUpdate",   // The flash utility uses up a request to open it at the next start.
    u"WizardRaidFlag",  // So does the tuning wizard; a board tool may ask for it again.
    u"UserDefaults",    // Saving the values as the user's defaults is a save of its own.
    // The fan page's Optimize All has the board's fan driver measure the fans, which it keeps.
    u"FanCalibrateData", u"FanCalibrateFlag",
    u"CheckFavDelAll",  // The pin list's Delete All holds across a restart.
    u"PlatformLang",    // A language picked in its pop-up is the firmware's at once.
    u"FanStatus",       // The board notes which fan headers turn, as fans start or stop.
};

// What survives a power cut, less what setup stores at once. Volatile variables are the running
// firmware's own business.
std::list<Variables::Stored> Stored(const Variables& variables) {
  std::list<Variables::Stored> kept;
  for (const Variables::Stored& variable : variables.all()) {
    if ((variable.attributes & EFI_VARIABLE_NON_VOLATILE) &&
        std::ranges::find(kStoredAtOnce, variable.name.name) == std::end(kStoredAtOnce))
      kept.push_back(variable);
  }
  return kept;
}

std::string DescribeChange(const std::list<Variables::Stored>& before,
                           const std::list<Variables::Stored>& after) {
  std::string text;
  for (const Variables::Stored& now : after) {
    const auto was =
        std::ranges::find_if(before, [&](const auto& old) { return old.name == now.name; });
    if (was == before.end() || !(*was == now)) text += Narrow(now.name.name) + " ";
  }
  for (const Variables::Stored& old : before) {
    if (std::ranges::none_of(after, [&](const auto& now) { return now.name == old.name; }))
      text += "-" + Narrow(old.name.name) + " ";
  }
  return text;
}

TEST_F(RandomInput, SetupSurvivesARandomStreamAndStoresNothingWithoutASave) {
  std::mt19937 random(kSeed);
  const auto enter_setup = [&] {
    // A password that the stream typed into the password dialog is not known here.
    firmware.variables().Erase(kPasswordVariable);
    firmware.keyboard().Press(ScanKey(SCAN_DELETE));
    BootBoard();
    // Setup may open on easy mode, or on a tool that the stream asked for at the next start.
    return firmware.processor().RunUntil(
        [] { return toolkit::CDesktop::GetInstance().IsOpen() && frontend::Menus().shown_tree; });
  };
  ASSERT_TRUE(enter_setup());
  std::set<PageId> tabs_left;
  for (const frontend::MenuTab& tab : frontend::Window().tabs) tabs_left.insert(tab.page);

  std::list<Variables::Stored> baseline = Stored(firmware.variables());
  Bytes saves = firmware.variables().Get(kSaveCount);
  Bytes network = firmware.variables().Get(kNetworkStackVariable);
  const size_t event_count = EventCount();
  for (size_t sent = 0; sent < event_count; sent += kEventsPerRound) {
    SCOPED_TRACE(testing::Message() << "seed " << kSeed << ", the round after event " << sent);
    for (size_t event = 0; event < kEventsPerRound; ++event) Feed(random);
    const bool drained = firmware.processor().RunUntil([&] { return Drained(); });
    if (!firmware.processor().running()) {
      // Setup was left and the board booted on, or it reset: the next start enters it again.
      firmware.PowerCycle();
      ASSERT_EQ(firmware.leaked_pool_blocks(), 0u);
      ASSERT_TRUE(enter_setup());
    } else if (!drained) {
      SaveScreenshot(firmware.display(), "random_input_stuck");
      FAIL() << "no longer reads its input";
    }
    if (frontend::IsShown(AdvancedModeTree())) tabs_left.erase(frontend::Window().current_page);

    // Turning the network stack on for the internet update stores it, with `Setup`, and restarts:
    // a save of its own. With the stack already on, only Setup's byte of the network cards' ROMs
    // may change, but the stack is stored again all the same.
    std::vector<std::u16string>& writes = firmware.variables().write_log;
    const bool network_turned_on =
        firmware.variables().Get(kNetworkStackVariable) != network ||
        std::ranges::find(writes, kNetworkStackVariable.name) != writes.end();
    writes.clear();
    if (firmware.variables().Get(kSaveCount) != saves || network_turned_on) {
      baseline = Stored(firmware.variables());
      saves = firmware.variables().Get(kSaveCount);
      network = firmware.variables().Get(kNetworkStackVariable);
    }
    const std::list<Variables::Stored> now = Stored(firmware.variables());
    ASSERT_TRUE(now == baseline) << "changed without a save: " << DescribeChange(baseline, now);
  }
  // The stream did reach setup: it walked every tab.
  EXPECT_THAT(tabs_left, testing::IsEmpty());
}

}  // namespace
}  // namespace vorn::test
