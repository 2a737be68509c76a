#include "frontend/screens/easy_mode.h"

#include <algorithm>
#include <array>

#include "engine/flow/confirm_prompt.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/session.h"
#include "frontend/menu/tooltips.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_entry_text.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/clock_dialog.h"
#include "frontend/screens/easy_mode_layout.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/language_popup.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/search.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/tuning_wizard.h"
#include "platform/base/port.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/qv_profile.h"
#include "platform/uefi/protocol.h"
#include "post/boot/boot_entries.h"
#include "post/boot/option_lists.h"
#include "post/services/hardware_monitor.h"
#include "resources/strings/fan.h"
#include "toolkit/containers/drag_containers.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/controls/curve_chart.h"
#include "toolkit/core/application.h"
#include "utilities/board_info.h"
#include "utilities/board_sensors.h"
#include "utilities/fan/fan_settings.h"
#include "utilities/processor_id.h"
#include "utilities/providers.h"
#include "utilities/storage_list.h"

namespace vorn::frontend {
namespace {

using namespace easy;
using utilities::BoardInfoItem;

struct Reading {
  BoardInfoItem item;
  EFI_STRING_ID name;
  bool is_pump = false;
};

constexpr BoardInfoItem FanItem(uint8_t fan) {
  return BoardInfoItem(ToUnderlying(BoardInfoItem::kFirstFan) + fan);
}

// The fans in the order of the list. The board has no fan at its fifth place.
constexpr Reading kFanReadings[] = {
    {FanItem(0), strings::kEasyCpuFan},        {FanItem(1), strings::kEasyChassisFan1},
    {FanItem(2), strings::kEasyChassisFan2},   {FanItem(3), strings::kEasyChassisFan3},
    {FanItem(5), strings::kEasyCpuOptFan},     {FanItem(6), strings::kEasyWaterPump, true},
    {FanItem(7), strings::kEasyAioPump, true},
};
static_assert(kFanReadings[std::size(kFanReadings) - 1].item == BoardInfoItem::kLastFan);

// Below this a fan turns with the slower run of frames.
constexpr uint64_t kSlowFanRpm = 1000;
// The chart's top, in degrees.
constexpr uint16_t kTemperatureFullScale = 100;
// A reading a second, each this many pixels wide: the chart shows the last minute or so.
constexpr size_t kPixelsPerSample = 4;
constexpr uint32_t kHottestShown = 100;

struct FanRow {
  Reading reading;
  toolkit::Weak<MenuNode> icon;
  toolkit::Weak<MenuNode> speed;
  uint64_t rpm = 0;
};

struct MemoryProfileView {
  std::vector<EFI_STRING_ID> options;
  size_t selected = 0;
};

struct EasyModeState {
  MenuTree tree;
  std::vector<FanRow> fans;
  std::vector<uint16_t> temperature_samples;
  // The boot options that the list shows, in the order in which it shows them.
  std::vector<uint16_t> shown_boot;
  std::optional<std::vector<uint16_t>> pending_boot_order;
  uint8_t tuning_choice = 0;
  uint8_t tuning_count = utilities::kOcmrProfileChoiceCount;
  MemoryProfileView memory_profile;
  std::u16string memory_profile_name;
  // The fan page may have changed the curves since the chart was drawn.
  bool fan_chart_stale = false;
  bool boot_panel_tall = false;
};

EasyModeState& Easy() { return Session<EasyModeState>(); }

MenuNode& Node(ItemId id) { return (*Easy().tree)[id]; }

std::vector<uint16_t> ParseOrder(ByteSpan bytes) {
  std::vector<uint16_t> order(bytes.size() / sizeof(uint16_t));
  if (!order.empty()) std::memcpy(order.data(), bytes.data(), order.size() * sizeof(uint16_t));
  return order;
}

// Read from storage on first use.
ByteSpan FindCachedBootOrder() { return engine::Variables().cache.Live(VariableIndex::kBootOrder); }

// What the provider says, or what the line held before when it says nothing.
void ShowBoardText(MenuNode& node, BoardInfoItem item, std::u16string prefix = {},
                   uint64_t* raw = nullptr) {
  std::u16string text;
  utilities::kBoardInfoProviders.get_board_info_text(item, text, raw);
  if (!text.empty()) node.SetText(prefix + text);
}

// Information, memory and drives.

void FillInformation() {
  ShowBoardText(Node(kBoardLine), BoardInfoItem::kModelAndVersion);
  ShowBoardText(Node(kProcessorLine), BoardInfoItem::kProcessorName);
  ShowBoardText(Node(kSpeedLine), BoardInfoItem::kProcessorClock,
                engine::OwnText(strings::kEasySpeedLabel));
  ShowBoardText(Node(kMemoryLine), BoardInfoItem::kMemorySummary,
                engine::OwnText(strings::kEasyMemoryLabel));
  MenuNode& dimms = Node(kDramList);
  uint8_t slot = 0;
  dimms.ForEachChild([&](MenuNode& line) {
    if (line.id() != kDimmLine) return;
    std::u16string text;
    utilities::kBoardInfoProviders.get_dimm_text(slot++, text);
    line.SetText(text);
  });
  MenuNode& drives = Node(kSataList);
  uint8_t port = 0;
  drives.ForEachChild([&](MenuNode& line) {
    if (line.id() != kSataLine) return;
    const std::u16string_view text = utilities::kStorageProviders.get_storage_text(port++);
    if (!text.empty()) line.SetText(text);
  });
}

void AddInformationLines() {
  MenuNode& dram = Node(kDramList);
  for (size_t slot = 0; slot < utilities::kBoardInfoProviders.memory_slot_count; ++slot)
    dram.Add(LineRecord(kDimmLine, kNoItem, kMiddleInner));
  MenuNode& sata = Node(kSataList);
  for (size_t port = 0; port < utilities::kStorageProviders.line_count; ++port)
    sata.Add(LineRecord(kSataLine, kNoItem, kMiddleInner));
}

// Fans and temperatures.

void BuildQvFanList() {
  EasyModeState& easy = Easy();
  MenuNode& list = Node(kFanList);
  for (size_t i = 0; i < std::size(kFanReadings); ++i) {
    const Place cell = FanCell(i);
    MenuNode& icon = list.Add({kFanIcon,
                               kNoItem,
                               kBusySpinner,
                               {cell.x, cell.y, theme::kFanIcon, theme::kFanIcon},
                               theme::kFanSpinner});
    list.Add({kFanName,
              kNoItem,
              kLabel,
              {cell.x + kFanTextX, cell.y, cell.width - kFanTextX, kFanNameHeight},
              theme::kCaption,
              kFanReadings[i].name});
    MenuNode& speed = list.Add(
        {kFanSpeed,
         kNoItem,
         kLabel,
         {cell.x + kFanTextX, cell.y + kFanNameHeight, cell.width - kFanTextX, kFanSpeedHeight},
         theme::kLabel,
         strings::kEasyNotAvailable});
    easy.fans.push_back({kFanReadings[i], &icon, &speed});
  }
}

// The pumps keep one picture; a fan turns while it reports a speed and easy mode is live.
void UpdateQvFanStates(bool live) {
  for (const FanRow& fan : Easy().fans) {
    auto* spinner = fan.icon ? fan.icon->WidgetAs<toolkit::CBusySpinner>() : nullptr;
    if (!spinner) continue;
    const bool turning = live && !fan.reading.is_pump && fan.rpm != 0;
    if (!turning) {
      spinner->SetRunning(false);
      spinner->SetStaticImage(theme::art::kFanStill);
      continue;
    }
    spinner->SetStaticImage(0);
    spinner->SetSpeed(fan.rpm < kSlowFanRpm ? toolkit::SpinnerSpeed::kTenFrames
                                            : toolkit::SpinnerSpeed::kSixFrames);
    if (!spinner->IsRunning()) spinner->SetRunning(true);
  }
}

void AppendTemperatureSample() {
  EasyModeState& easy = Easy();
  auto* chart = Node(kTemperatureChart).WidgetAs<toolkit::CCurveChart>();
  const auto degrees = static_cast<uint16_t>(
      std::min<uint64_t>(utilities::ReadBoardSensor(utilities::BoardSensor::kProcessorTemperature),
                         kTemperatureFullScale));
  std::vector<uint16_t>& samples = easy.temperature_samples;
  if (!samples.empty()) {
    std::shift_left(samples.begin(), samples.end(), 1);
    samples.back() = degrees;
  }
  if (!chart) return;
  // The widget has a sample for each of its pixels, which need not be design pixels: each reading
  // is drawn as wide as a few of them, the newest at the right.
  const std::span<uint16_t> shown = chart->samples();
  for (size_t pixel = 0; pixel < shown.size(); ++pixel) {
    const size_t age = (shown.size() - 1 - pixel) / kPixelsPerSample;
    shown[pixel] = age < samples.size() ? samples[samples.size() - 1 - age] : 0;
  }
  chart->view().MarkDirty();
}

void RefreshQvFanChart();

// Every reading once a second, with the root's tick.
void RefreshQvSensors() {
  EasyModeState& easy = Easy();
  if (!IsShown(easy.tree.get())) return;
  if (std::exchange(easy.fan_chart_stale, false)) RefreshQvFanChart();
  for (FanRow& fan : easy.fans) {
    if (fan.speed) ShowBoardText(*fan.speed, fan.reading.item, {}, &fan.rpm);
  }
  ShowBoardText(Node(kVoltageValue), BoardInfoItem::kCoreVoltage);
  ShowBoardText(Node(kBoardTemperatureValue), BoardInfoItem::kBoardTemperature);
  ShowBoardText(Node(kTemperatureValue), BoardInfoItem::kProcessorTemperature);
  ShowBoardText(Node(kSpeedLine), BoardInfoItem::kProcessorClock,
                engine::OwnText(strings::kEasySpeedLabel));
  UpdateQvFanStates(true);
  AppendTemperatureSample();
  ApplyTreeChanges(easy.tree.get());
}

// The CPU fan's curves, in the chart's pixels: degrees along, duty up.
FanCurveSet FanCurvesToChart(FanCurveSet set, int32_t width, int32_t height) {
  for (FanCurve* curve : {&set.standard, &set.turbo, &set.silent, &set.full_speed, &set.manual}) {
    for (size_t i = 0; i < FanCurve::kPoints; ++i) {
      const uint32_t degrees = std::min(curve->temperature[i], kHottestShown);
      const uint32_t duty = std::min(curve->duty[i], utilities::kFullPower);
      curve->temperature[i] = degrees * static_cast<uint32_t>(width) / kHottestShown;
      curve->duty[i] = static_cast<uint32_t>(height) -
                       duty * static_cast<uint32_t>(height) / utilities::kFullPower;
    }
  }
  return set;
}

void RefreshQvFanChart() {
  auto* chart = Node(kFanChart).WidgetAs<toolkit::CCurveChart>();
  if (!chart) return;
  // Without the board's settings the chart shows the defaults it was built with.
  IgnoreError(utilities::LoadAerixFanSettings());
  constexpr size_t kCpuFan = 0;
  const FanCurveSet& cpu = utilities::Fans().Active(kCpuFan);
  chart->SetFanCurves(
      FanCurvesToChart(cpu, chart->view().GetWidth(), chart->inner_frame().GetHeight()));
}

// The tuning selector.

bool PowerSavingExcluded() {
  constexpr uint8_t kExcludedController = 3;
  const auto status = post::ReadHwmStatusByte();
  return (status && status->controller_kind == kExcludedController) ||
         utilities::IsCpuFamily17Model08();
}

constexpr std::array<EFI_STRING_ID, utilities::kOcmrProfileChoiceCount> kTuningNames = {
    strings::kEasyPowerSaving, strings::kEasyNormal, strings::kEasyOptimal,
    strings::kEasyCustomized};

void ReadQvProfileChoice() {
  EasyModeState& easy = Easy();
  utilities::SyncOcmrProfileChoice();
  const auto choice = utilities::kProfileChoiceProviders.get_choice();
  if (!choice || choice->count == 0) return;
  easy.tuning_count = std::min<uint8_t>(choice->count, utilities::kOcmrProfileChoiceCount);
  easy.tuning_choice = std::min<uint8_t>(choice->choice, easy.tuning_count - 1);
}

void ShowQvProfile() {
  MenuNode& name = Node(kTuningName);
  name.SetStringId(kTuningNames[Easy().tuning_choice]);
  ApplyTreeChanges(&name);
}

void NextQvProfile() {
  EasyModeState& easy = Easy();
  easy.tuning_choice =
      NextTuningChoice(easy.tuning_choice, easy.tuning_count, PowerSavingExcluded());
  ShowQvProfile();
}

void PreviousQvProfile() {
  EasyModeState& easy = Easy();
  easy.tuning_choice =
      PreviousTuningChoice(easy.tuning_choice, easy.tuning_count, PowerSavingExcluded());
  ShowQvProfile();
}

void StoreTuningChoice() {
  // The choice stays on screen and is offered again at the next save.
  if (Easy().tree) IgnoreError(utilities::kProfileChoiceProviders.set_choice(Easy().tuning_choice));
}

// The memory profile.

MemoryProfileView ViewOfMemoryProfile(QvProfileProtocol::Support support, uint8_t current) {
  using enum QvProfileProtocol::Support;
  MemoryProfileView view;
  switch (support) {
    case kFirstOnly: view.options = {strings::kEasyMemoryProfile1}; break;
    case kSecondOnly: view.options = {strings::kEasyMemoryProfile2}; break;
    case kBoth: view.options = {strings::kEasyMemoryProfile1, strings::kEasyMemoryProfile2}; break;
    case kNone: break;
  }
  view.options.push_back(strings::kEasyMemoryProfileOff);
  const size_t off = view.options.size() - 1;
  view.selected = current == QvProfileProtocol::kNoProfile ? off : std::min<size_t>(current, off);
  return view;
}

std::u16string ProfileName(const QvProfileProtocol& profiles) {
  const std::u16string_view name(profiles.profile_name, QvProfileProtocol::kNameLength);
  return std::u16string(name.substr(0, name.find(u'\0')));
}

// Loaded defaults turn the profile off, though the board still runs the one it started with.
enum class ProfileShown : bool { kCurrent, kOff };

void ShowQvMemoryProfile(ProfileShown shown = ProfileShown::kCurrent) {
  EasyModeState& easy = Easy();
  auto* profiles = uefi::Locate<QvProfileProtocol>();
  const auto support = profiles ? profiles->GetSupport() : QvProfileProtocol::kNone;
  uint8_t current = QvProfileProtocol::kNoProfile;
  if (profiles && support != QvProfileProtocol::kNone && shown == ProfileShown::kCurrent) {
    // A profile that cannot be read is shown as none.
    IgnoreError(profiles->GetCurrentProfile(&current));
  }
  easy.memory_profile = ViewOfMemoryProfile(support, current);
  // The drop-down says "Disabled" already when no profile is in use.
  easy.memory_profile_name.clear();
  if (profiles && current != QvProfileProtocol::kNoProfile)
    easy.memory_profile_name = ProfileName(*profiles);
  MenuNode& drop_down = Node(kProfileDropDown);
  std::vector<std::u16string> options;
  for (const EFI_STRING_ID id : easy.memory_profile.options) options.push_back(engine::OwnText(id));
  drop_down.SetData(toolkit::OneOfList{std::move(options)});
  drop_down.SetValue(uint64_t{easy.memory_profile.selected});
  Node(kProfileValue).SetText(easy.memory_profile_name);
  Node(kProfileValue).SetShown(!easy.memory_profile_name.empty());
  ApplyTreeChanges(&Node(kProfileCard));
}

void SelectQvMemoryProfile(const toolkit::ControlEvent& event) {
  if (auto* profiles = uefi::Locate<QvProfileProtocol>()) {
    // The profile shown next is the one the board reports, chosen or not.
    IgnoreError(profiles->SelectProfile(static_cast<uint8_t>(NumberOf(event))));
  }
  ShowQvMemoryProfile();
}

// The boot list.

void BootListReordered(const toolkit::ControlEvent& event) {
  EasyModeState& easy = Easy();
  const auto* moved = event.As<toolkit::ItemOrder>();
  if (!moved) return;
  const std::vector<uint16_t> base =
      easy.pending_boot_order ? *easy.pending_boot_order : ParseOrder(FindCachedBootOrder());
  auto merged = MergeShownOrder(base, easy.shown_boot, *moved);
  if (!merged) return;
  easy.pending_boot_order = std::move(merged);
  easy.shown_boot = *moved;
}

void BuildQvBootList() {
  EasyModeState& easy = Easy();
  MenuNode& list = Node(kBootList);
  list.RemoveChildren();
  easy.shown_boot.clear();
  for (const uint16_t number : ParseOrder(FindCachedBootOrder())) {
    if (number == kNoOption) continue;
    const post::BootOption* option = post::FindBootOption(number);
    if (!option || option->IsHidden()) continue;
    MenuNode& entry = list.Add(kBootEntryRecord);
    entry.SetText(BootEntryText(number));
    easy.shown_boot.push_back(number);
  }
  Node(kNoBootOption).SetShown(easy.shown_boot.empty());
  list.SetValue(toolkit::ItemOrder(easy.shown_boot));
  list.item().on_commit = BootListReordered;
  list.RaiseRefresh(Refresh::kWidgets);
}

// The cards that the tall boot panel covers; they are put away, so that the keys skip them too.
constexpr ItemId kColumnCards[] = {kInfoCard, kTemperatureCard, kVoltageCard, kDramCard,
                                   kSataCard, kProfileCard,     kFanCard,     kTuningCard};

// The boot panel as one row under the columns, or as a column of its own in their place.
void LayOutBootPanel() {
  const bool tall = Easy().boot_panel_tall;
  for (const ItemId card : kColumnCards) Node(card).SetShown(!tall);
  Node(kBootCard).SetPlace(
      {kGap, tall ? kTallBootTop : kBootTop, kBootWidth, tall ? kTallBootHeight : kBootHeight});
  MenuNode& list = Node(kBootList);
  list.SetPlace({kCardPadding, kBootListTop, kBootWidth - 2 * kCardPadding,
                 tall ? kTallBootListHeight : kBootListHeight});
  list.AddAttributes({{toolkit::AttributeId::kLayoutDirection,
                       tall ? toolkit::Axis::kVertical : toolkit::Axis::kHorizontal}});
  for (const auto& entry : list.children())
    entry->SetPlace({0, 0, tall ? kTallBootEntryWidth : kBootEntryWidth, kBootEntryHeight});
  if (auto* stack = list.WidgetAs<toolkit::CStackContainer>()) stack->ResetLayout();
}

// "Switch all": the boot panel takes the place of the columns above it, and gives it back.
void ToggleQvBootPanel() {
  Easy().boot_panel_tall = !Easy().boot_panel_tall;
  LayOutBootPanel();
  ApplyTreeChanges(Easy().tree.get());
}

// What easy mode reads again at every entry.
void RefillEasyMode() {
  BuildQvBootList();
  LayOutBootPanel();
  FillInformation();
  ReadQvProfileChoice();
  ShowQvProfile();
  RefreshTreeValues(Easy().tree.get());
  ApplyTreeChanges(Easy().tree.get());
  ShowQvMemoryProfile();
}

void QvSaveExitButton() { SaveExitHotKey(); }

// Over the button, where the pointer leaves the button free.
void QvFaqButton() {
  const toolkit::CView* button = Node(kFaqButton).view();
  if (!button) return;
  constexpr int32_t kBubbleWidth = 30 * kGrid;
  ShowTooltip(engine::OwnText(strings::kEasyFaqBubble),
              {button->GetAbsX(), button->GetAbsY() - button->GetHeight()}, kBubbleWidth);
}

void QvLanguageButton() { ShowLanguagePopup(Node(kLanguageButton)); }
void QvLightingButton() { ShowLightingPopup(Node(kLightingButton)); }

void BindHandlers() {
  Node(kClock).item().on_commit = [](const auto&) { ShowDateTimeDialog(); };
  Node(kProfileDropDown).item().on_commit = SelectQvMemoryProfile;
  Node(kTuningPrevious).item().on_commit = [](const auto&) { PreviousQvProfile(); };
  Node(kTuningNext).item().on_commit = [](const auto&) { NextQvProfile(); };
  Node(kTuningName).item().on_commit = [](const auto&) { NextQvProfile(); };
  Node(kDefaultsButton).item().on_commit = [](const auto&) { QvDefaultsButton(); };
  Node(kSaveExitButton).item().on_commit = [](const auto&) { QvSaveExitButton(); };
  Node(kAdvancedButton).item().on_commit = [](const auto&) { LeaveQvMode(); };
  Node(kLanguageButton).item().on_commit = [](const auto&) { QvLanguageButton(); };
  Node(kLightingButton).item().on_commit = [](const auto&) { QvLightingButton(); };
  Node(kSearchButton).item().on_commit = [](const auto&) { SearchHotKey(); };
  FrontEndItem& wizard = Node(kTuningWizardButton).item();
  wizard.on_commit = [](const auto&) { OpenTuningWizard(); };
  wizard.on_pointer = TuningWizardButtonPointer;
  Node(kFanControlButton).item().on_commit = [](const auto&) { OpenFanPage(); };
  Node(kFanControlButton).item().tooltip = strings::kFanToolTip;
  Node(kBootMenuButton).item().on_commit = [](const auto&) { ShowBootOverrideMenu(); };
  Node(kBootSwitchButton).item().on_commit = [](const auto&) { ToggleQvBootPanel(); };
  FrontEndItem& faq = Node(kFaqButton).item();
  faq.on_commit = [](const auto&) { QvFaqButton(); };
  faq.on_pointer = [](bool over) {
    if (over) return QvFaqButton();
    HideTooltip();
  };
  Easy().tree->item().on_tick = RefreshQvSensors;
  // Esc on the page asks nothing; one that a dialog over it takes closes that dialog.
  Easy().tree->item().on_cancel = [] {};
}

// The page's fixed parts, the lines that the board fills and the handlers of its buttons.
void BuildQvModeTree() {
  Easy().tree = BuildMenuTree(kEasyLayout);
  AddInformationLines();
  BindHandlers();
}

}  // namespace

// Asked before anything is dropped: a No keeps the dragged order, and a Yes shows the defaults
// at once.
void QvDefaultsButton() {
  if (!Port<engine::PromptPort>().Confirm(engine::prompts::kLoadOptimizedDefaults)) return;
  DropPendingBootOrder();
  RunConfirmedAction(ExitAction::kLoadOptimizedDefaults);
  RefillEasyMode();
  ShowQvMemoryProfile(ProfileShown::kOff);
}

// F10 in either mode: an order dragged in easy mode that is still pending goes with the save, and
// so does the tuning chosen there, once the dialog's Ok has said so: storing it asks for a reset.
void SaveExitHotKey() {
  TakeOverPendingBootOrder();
  if (!IsShown(EasyModeTree())) return RunExitAction(ExitAction::kSaveAndReset);
  ShowSaveExitDialog(StoreTuningChoice);
}

// F4: the lighting list under the shown mode's button.
void LightingHotKey() {
  if (IsShown(EasyModeTree())) return QvLightingButton();
  ShowLightingPopup((*AdvancedModeTree())[advanced::kLightingTool]);
}

// F7: the advanced mode keeps its focus while easy mode is shown.
void ModeSwitchHotKey() { IsShown(EasyModeTree()) ? LeaveQvMode() : QvModeButton(); }

std::optional<std::vector<uint16_t>> MergeShownOrder(std::span<const uint16_t> order,
                                                     std::span<const uint16_t> shown,
                                                     std::span<const uint16_t> moved) {
  if (!std::is_permutation(shown.begin(), shown.end(), moved.begin(), moved.end())) return {};
  std::vector<uint16_t> merged(order.begin(), order.end());
  auto next = moved.begin();
  for (uint16_t& entry : merged) {
    if (next == moved.end()) break;
    if (std::ranges::find(shown, entry) != shown.end()) entry = *next++;
  }
  // Every shown entry must have had its place in the order.
  if (next != moved.end()) return {};
  return merged;
}

uint8_t NextTuningChoice(uint8_t choice, uint8_t count, bool power_saving_excluded) {
  constexpr uint8_t kPowerSaving = 0;
  if (count < 2) return 0;
  uint8_t next = choice + 1 < count - 1 ? choice + 1 : 0;
  if (power_saving_excluded && next == kPowerSaving) next = 1;
  return next;
}

uint8_t PreviousTuningChoice(uint8_t choice, uint8_t count, bool power_saving_excluded) {
  constexpr uint8_t kPowerSaving = 0;
  if (count < 2) return 0;
  uint8_t previous = choice == 0 || choice > count - 1 ? count - 2 : choice - 1;
  if (power_saving_excluded && previous == kPowerSaving) previous = count - 2;
  return previous;
}

void FillQvModePage() {
  EasyModeState& easy = Easy();
  easy = {};
  BuildQvModeTree();
  easy.temperature_samples.assign(kTemperatureChartWidth / kPixelsPerSample, 0);
  BuildQvFanList();
  SetEasyModeTree(easy.tree.get());
}

MenuNode* EasyModeTree() { return Easy().tree.get(); }

void EnterQvMode() {
  EasyModeState& easy = Easy();
  if (!easy.tree) return;
  RefillEasyMode();
  SwitchToTree(*easy.tree);
  RefreshQvFanChart();
  RefreshQvSensors();
}

void LeaveQvMode() {
  if (!Easy().tree) return;
  UpdateQvFanStates(false);
  TakeOverPendingBootOrder();
  StoreTuningChoice();
  ShowAdvancedMode();
}

void MarkEasyModeFanChartStale() { Easy().fan_chart_stale = true; }

void RefreshBothModes() {
  // Easy mode's lines are made of a label and a reading, not bound to a text of their own.
  if (EasyModeTree()) {
    FillInformation();
    ShowQvMemoryProfile();
  }
  for (MenuNode* tree : {AdvancedModeTree(), EasyModeTree()}) {
    RefreshTreeValues(tree);
    ApplyTreeChanges(tree);
  }
}

bool StartsInEasyMode() {
  const auto start =
      engine::GetVariableValueAs<uint8_t>(VariableIndex::kSetup, setup_offset::kStartInEasyMode);
  return start && *start != 0;
}

void TakeOverPendingBootOrder() {
  // A drag whose release the pointer has not reported yet, as when F10 is hit together with it,
  // is dropped where it was last seen: the order that the user sees is the one taken over.
  toolkit::App().CancelPointerCapture();
  EasyModeState& easy = Easy();
  if (!easy.pending_boot_order) return;
  const std::vector<uint16_t> order = *std::exchange(easy.pending_boot_order, std::nullopt);
  if (FindCachedBootOrder().size() != order.size() * sizeof(uint16_t)) return;
  if (IsError(engine::Variables().cache.Write(VariableIndex::kBootOrder, 0, AsBytes(order))))
    return;
  engine::Variables().values_changed_flag = true;
}

void DropPendingBootOrder() { Easy().pending_boot_order.reset(); }

bool HasPendingBootOrder() { return Easy().pending_boot_order.has_value(); }

}  // namespace vorn::frontend
