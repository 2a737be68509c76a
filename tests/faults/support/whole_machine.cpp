/*
 * Runs the board through whole power cycles on the simulated processor and compares the variable
 * store before and after them. BootToALoader and OpenSetup each begin with PowerOff, so a run
 * starts afresh but keeps what was stored. Three snapshots serve the comparisons: options_ is
 * taken at construction, kept_store_ is what ResetStore writes back, and saved_ is filled by
 * WritesOfASave for LostWrites. ChangeASettingAndSave needs an open setup, and SaveEnded then runs
 * the machine to the outcome.
 */
#include "tests/faults/support/whole_machine.h"

#include "board/common/board.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/change_list.h"
#include "frontend/screens/setup_pages.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/board_forms.h"
#include "post/boot/load_option.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"

namespace vorn::test {
namespace {

// While boot services last the board keeps it under its own GUID.
constexpr uefi::VariableKey kTimeout{u"Timeout", board::kBoardGuid};
// The first words of the box that a failed save shows.
constexpr std::string_view kSaveFailed = "Some settings could not be saved";
// Far more than a switch of the advanced tab lies down the page.
constexpr int kMostRowsToASwitch = 60;

}  // namespace

WholeMachine::WholeMachine() {
  firmware.variables().Put(kTimeout, AsBytes(uint16_t{0}));
  PutLoaderOptions({std::begin(kOptions), std::end(kOptions)});
  // Read back from the store, so LostBootOptions compares with the exact bytes that were stored.
  for (const uint16_t number : kOptions)
    options_[number] = firmware.variables().Get({post::BootVariableName(number)});
}

void WholeMachine::PowerOff() {
  firmware.processor().Stop();
  firmware.PowerCycle();
  // Applied again at each power cycle, so Withhold and WithholdNothing have no effect on a machine
  // that is already running.
  for (const EFI_GUID& protocol : withheld_) firmware.handles().Withhold(protocol);
  // A launch left from the last run would end BootToALoader's wait at once.
  launches.clear();
}

// Without an earlier KeepStore this leaves the store empty.
void WholeMachine::ResetStore() {
  Variables& variables = firmware.variables();
  while (!variables.all().empty()) {
    const uefi::VariableName name = variables.all().front().name;  // Outlives the erasing.
    variables.Erase(name);
  }
  for (const Variables::Stored& kept : kept_store_)
    variables.Put(kept.name, kept.data, kept.attributes);
}

std::optional<uint16_t> WholeMachine::BootToALoader() {
  PowerOff();
  BootBoard();
  if (!firmware.processor().RunUntil([this] { return !launches.empty(); })) return {};
  return launches.front();
}

bool WholeMachine::OpenSetup() {
  PowerOff();
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  BootBoard();
  // The focus is part of the condition because the key presses that follow act on the focused
  // control.
  const bool open = firmware.processor().RunUntil([] {
    return toolkit::CDesktop::GetInstance().IsOpen() && frontend::Menus().shown_tree &&
           toolkit::App().GetFocusedView();
  });
  Settle();
  return open;
}

bool WholeMachine::ChangeASettingAndSave() {
  if (!frontend::IsShown(frontend::AdvancedModeTree())) return false;
  frontend::SelectMenuTab(board_form::kAdvanced);
  Settle();
  // The focus is checked before each press: with a limit of 60, rows 0 to 60 are looked at and
  // DOWN is pressed at most 60 times.
  for (int row = 0;; ++row) {
    const frontend::ControlPtr control = FocusedControl();
    if (control && control->type == ControlType::kCheckbox) break;
    if (row == kMostRowsToASwitch) return false;
    Press(ScanKey(SCAN_DOWN));
  }
  Press(kEnterKey);
  Press(ScanKey(SCAN_F10));
  Press(kEnterKey);  // Ok has the focus.
  // Says only that the keys were pressed; SaveEnded tells whether the save came to an end.
  return true;
}

// A failed save leaves the machine running with a box on screen, so waiting for the reset alone
// would not notice it.
bool WholeMachine::SaveEnded() {
  return firmware.processor().RunUntil(
      [this] { return !firmware.processor().running() || SaveFailureShown(); });
}

std::vector<std::u16string> WholeMachine::WritesOfASave() {
  if (!OpenSetup()) return {};
  // Cleared once setup is open, so that writes made while booting are not counted as the save's.
  firmware.variables().write_log.clear();
  if (!ChangeASettingAndSave() || !SaveEnded()) return {};
  saved_.clear();
  // A name written twice is listed twice in the result but has one entry here, with its final
  // value.
  for (const std::u16string& name : firmware.variables().write_log) saved_[name] = StoredAs(name);
  return firmware.variables().write_log;
}

// The write log has no GUIDs, so the first stored variable of that name is taken. One that is not
// stored gives empty bytes.
Bytes WholeMachine::StoredAs(std::u16string_view name) {
  const std::list<Variables::Stored>& all = firmware.variables().all();
  const auto found =
      std::ranges::find(all, name, [](const auto& stored) { return stored.name.name; });
  if (found == all.end()) return {};
  if (name != frontend::kBiosEventLog.name) return found->data;
  // Without its time stamp, which follows the clock.
  std::vector<std::u16string> lines = frontend::ParseEventLog(found->data);
  if (!lines.empty()) lines.erase(lines.begin());
  ByteWriter text;
  for (const std::u16string& line : lines) text.WriteUcs2String(line);
  return ToBytes(text.bytes());
}

std::string WholeMachine::LostWrites() {
  std::string lost;
  for (const auto& [name, value] : saved_) {
    if (StoredAs(name) != value) lost += Narrow(name) + " ";
  }
  return lost;
}

bool WholeMachine::SaveFailureShown() {
  return std::ranges::any_of(ShownTexts(),
                             [](const std::string& text) { return text.starts_with(kSaveFailed); });
}

// Checks that each option is in the order, not its place there. An option rewritten and also
// dropped is named twice: "Boot0002 changed; Boot0002 left the order; ".
std::string WholeMachine::LostBootOptions() {
  std::string lost;
  const OptionOrder order = ParseOptionOrder(firmware.variables().Get(kBootOrderVariable));
  for (const auto& [number, value] : options_) {
    if (firmware.variables().Get({post::BootVariableName(number)}) != value)
      lost += Narrow(WideSPrint(u"Boot%04X changed; ", number));
    if (std::ranges::find(order, number) == order.end())
      lost += Narrow(WideSPrint(u"Boot%04X left the order; ", number));
  }
  return lost;
}

}  // namespace vorn::test
