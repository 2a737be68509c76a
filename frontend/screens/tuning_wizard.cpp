#include "frontend/screens/tuning_wizard.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/ports.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/session.h"
#include "frontend/menu/tooltips.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/save_dialog.h"
#include "platform/base/format.h"
#include "platform/protocols/tuning_profile.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/common.h"
#include "resources/strings/tuning_wizard.h"
#include "resources/theme/art.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "utilities/board_info.h"
#include "utilities/setup_access.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;
using utilities::BoardInfoItem;

// Each node's id is its element's id and this.
constexpr ItemId kItemOffset = 0x800;

enum : ItemId {
  kRoot = 0xD000 + kItemOffset,
  kFrame,
  kTitle = 0xD004 + kItemOffset,
  kPartTabs,
  kTuningTab,
  kTuningSection = 0xD009 + kItemOffset,
  kConfigurationPage,
  kStepRail,
  kFirstStep,  // The four step labels follow it.
  kCpuText = 0xD811,
  kDramText,
  kSpinner,
  kConfigurationCancel,
  kConfigurationNext,
  kScenarioPage,
  kScenarioPrompt,
  kDailyComputing = 0xD822,
  kGamingAndMedia,
  kScenarioCancel,
  kScenarioNext,
  kCoolerPage,
  kCoolerHeading,
  kCoolerPrompt,
  kBoxCooler = 0xD835,
  kTowerCooler,
  kWaterCooler,
  kNotSureCooler,
  kCoolerCancel,
  kCoolerBack,
  kCoolerNext,
  kEstimatePage,
  kEstimateHeading,
  kCpuPerformance,
  kCpuGain,
  kDramPerformance,
  kDramGain,
  kNotice,
  kEstimateCancel = 0xD84B,
  kEstimateBack,
  kEstimateNext,
};

constexpr size_t kStepCount = 4;

// The card, and inside it the rail of steps on the left and the pages on the right.
constexpr int32_t kCardWidth = 96 * theme::kGrid;
constexpr int32_t kCardHeight = 60 * theme::kGrid;
constexpr int32_t kInset = dialog::kInset;
constexpr int32_t kBodyTop = kInset + 7 * theme::kGrid;
constexpr int32_t kBodyHeight = kCardHeight - kBodyTop - kInset;
constexpr int32_t kRailWidth = 28 * theme::kGrid;
constexpr int32_t kStepInset = 2 * theme::kGrid;
constexpr int32_t kStepHeight = 7 * theme::kGrid;
constexpr int32_t kPageLeft = kInset + kRailWidth + 3 * theme::kGrid;
constexpr int32_t kPageWidth = kCardWidth - kPageLeft - kInset;
constexpr int32_t kTabWidth = 10 * theme::kGrid;

constexpr int32_t kButtonTop = kBodyHeight - theme::kPushButtonHeight;
constexpr int32_t kButtonStep = theme::kPushButtonWidth + theme::kGrid;
constexpr int32_t kCancelX = kPageWidth - theme::kPushButtonWidth;
constexpr int32_t kNextX = kCancelX - kButtonStep;
constexpr int32_t kBackX = kNextX - kButtonStep;

constexpr int32_t kHalfWidth = (kPageWidth - 2 * theme::kGrid) / 2;
constexpr int32_t kRightHalf = kHalfWidth + 2 * theme::kGrid;
constexpr int32_t kLineHeight = 4 * theme::kGrid;
constexpr int32_t kChoiceTop = 2 * kLineHeight;
constexpr int32_t kChoiceHeight = 8 * theme::kGrid;
constexpr int32_t kLargeChoiceHeight = 14 * theme::kGrid;
constexpr int32_t kSummaryHeight = 18 * theme::kGrid;
constexpr int32_t kSpinnerX = (kPageWidth - theme::kLargeIcon) / 2;
constexpr int32_t kSpinnerY = (kSummaryHeight - theme::kLargeIcon) / 2;
constexpr int32_t kGainTop = kChoiceTop + kLineHeight;
constexpr int32_t kGainHeight = 6 * theme::kGrid;
constexpr int32_t kNoticeTop = kGainTop + kGainHeight + 3 * theme::kGrid;

// The summary shows once the spinner has turned this long: 50 ms a tick.
constexpr uint64_t kSpinTicks = 30;

// The wizard button's tooltip, at the pointer.
constexpr int32_t kTooltipWidth = 115;
constexpr int32_t kTooltipHeight = 25;
constexpr int32_t kTooltipDrop = 32;

constexpr auto kRail = theme::Extend(theme::kCard, {{kFillColor, theme::kWell}});
constexpr auto kStep = theme::kSecondaryLabel;
constexpr auto kCurrentStep =
    theme::Extend(kStep, theme::TextColors({theme::kAccent, theme::kAccent, theme::kDisabledText,
                                            theme::kAccent, theme::kAccent}));
constexpr auto kGain = theme::Extend(
    theme::kTitle, theme::TextColors({theme::kAccent, theme::kAccent, theme::kDisabledText,
                                      theme::kAccent, theme::kAccent}));
constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};

constexpr LayoutRecord Button(ItemId id, ItemId page, int32_t x, EFI_STRING_ID text,
                              bool primary = false) {
  return {id,
          page,
          kButton,
          {x, kButtonTop, 0, 0},
          primary ? toolkit::AttributeList(theme::kPrimaryButton)
                  : toolkit::AttributeList(theme::kButton),
          text,
          nullptr,
          kTakesFocus};
}

constexpr LayoutRecord Choice(ItemId id, ItemId page, Place place, EFI_STRING_ID text) {
  return {id, page, kButton, place, theme::kButton, text, nullptr, kTakesFocus};
}

constexpr LayoutRecord Page(ItemId id) {
  return {id, kTuningSection, kPage, {0, 0, kPageWidth, kBodyHeight}};
}

constexpr LayoutRecord Step(size_t index, EFI_STRING_ID text) {
  return {static_cast<ItemId>(kFirstStep + index),
          kStepRail,
          kLabel,
          {kStepInset, kStepInset + static_cast<int32_t>(index) * kStepHeight,
           kRailWidth - 2 * kStepInset, kStepHeight},
          kStep,
          text};
}

constexpr LayoutRecord kWizardLayout[] = {
    dialog::Shade(kRoot),
    dialog::Card(kFrame, kRoot, kCardWidth, kCardHeight),
    {kTitle,
     kFrame,
     kLabel,
     {kInset, kInset, kCardWidth / 2, dialog::kHeadingHeight},
     theme::kTitle,
     strings::kTuningWizardTitle},
    {kPartTabs,
     kFrame,
     kHorizontalList,
     {kCardWidth - kInset - kTabWidth, kInset, kTabWidth, theme::kRowHeight},
     theme::kTabBar},
    {kTuningTab,
     kPartTabs,
     kButton,
     {0, 0, kTabWidth, 0},
     theme::kFlatButton,
     strings::kTuningPartTab,
     nullptr,
     kTakesFocus},
    {kStepRail, kFrame, kPage, {kInset, kBodyTop, kRailWidth, kBodyHeight}, kRail},
    Step(0, strings::kCurrentConfigurationStep),
    Step(1, strings::kScenarioStep),
    Step(2, strings::kCoolingStep),
    Step(3, strings::kEstimateStep),
    {kTuningSection, kFrame, kPage, {kPageLeft, kBodyTop, kPageWidth, kBodyHeight}},

    Page(kConfigurationPage),
    {kCpuText, kConfigurationPage, kLabel, {0, 0, kHalfWidth, kSummaryHeight}, theme::kLabel},
    {kDramText,
     kConfigurationPage,
     kLabel,
     {kRightHalf, 0, kHalfWidth, kSummaryHeight},
     theme::kLabel},
    {kSpinner, kConfigurationPage, kBusySpinner, {kSpinnerX, kSpinnerY, 0, 0}, theme::kBusySpinner},
    Button(kConfigurationNext, kConfigurationPage, kNextX, strings::kWizardNext, true),
    Button(kConfigurationCancel, kConfigurationPage, kCancelX, strings::kCancel),

    Page(kScenarioPage),
    {kScenarioPrompt,
     kScenarioPage,
     kLabel,
     {0, 0, kPageWidth, kLineHeight},
     theme::kLabel,
     strings::kSelectUsage},
    Choice(kDailyComputing, kScenarioPage, {0, kChoiceTop, kHalfWidth, kLargeChoiceHeight},
           strings::kDailyComputing),
    Choice(kGamingAndMedia, kScenarioPage, {kRightHalf, kChoiceTop, kHalfWidth, kLargeChoiceHeight},
           strings::kGamingAndMedia),
    Button(kScenarioNext, kScenarioPage, kNextX, strings::kWizardNext, true),
    Button(kScenarioCancel, kScenarioPage, kCancelX, strings::kCancel),

    Page(kCoolerPage),
    {kCoolerHeading,
     kCoolerPage,
     kLabel,
     {0, 0, kPageWidth, kLineHeight},
     theme::kHeading,
     strings::kCoolingHeading},
    {kCoolerPrompt,
     kCoolerPage,
     kLabel,
     {0, kLineHeight, kPageWidth, kLineHeight},
     theme::kSecondaryLabel,
     strings::kSelectCooler},
    Choice(kBoxCooler, kCoolerPage, {0, kChoiceTop + theme::kGrid, kHalfWidth, kChoiceHeight},
           strings::kBoxCooler),
    Choice(kTowerCooler, kCoolerPage,
           {kRightHalf, kChoiceTop + theme::kGrid, kHalfWidth, kChoiceHeight},
           strings::kTowerCooler),
    Choice(kWaterCooler, kCoolerPage,
           {0, kChoiceTop + kChoiceHeight + 2 * theme::kGrid, kHalfWidth, kChoiceHeight},
           strings::kWaterCooler),
    Choice(kNotSureCooler, kCoolerPage,
           {kRightHalf, kChoiceTop + kChoiceHeight + 2 * theme::kGrid, kHalfWidth, kChoiceHeight},
           strings::kNotSureCooler),
    Button(kCoolerBack, kCoolerPage, kBackX, strings::kWizardBack),
    Button(kCoolerNext, kCoolerPage, kNextX, strings::kWizardNext, true),
    Button(kCoolerCancel, kCoolerPage, kCancelX, strings::kCancel),

    Page(kEstimatePage),
    {kEstimateHeading,
     kEstimatePage,
     kLabel,
     {0, 0, kPageWidth, kLineHeight},
     theme::kHeading,
     strings::kEstimateHeading},
    {kCpuPerformance,
     kEstimatePage,
     kLabel,
     {0, kChoiceTop, kHalfWidth, kLineHeight},
     theme::kSecondaryLabel,
     strings::kCpuPerformance},
    {kCpuGain,
     kEstimatePage,
     kLabel,
     {0, kGainTop, kHalfWidth, kGainHeight},
     kGain,
     strings::kCpuGain},
    {kDramPerformance,
     kEstimatePage,
     kLabel,
     {kRightHalf, kChoiceTop, kHalfWidth, kLineHeight},
     theme::kSecondaryLabel,
     strings::kDramPerformance},
    {kDramGain,
     kEstimatePage,
     kLabel,
     {kRightHalf, kGainTop, kHalfWidth, kGainHeight},
     kGain,
     strings::kDramGain},
    {kNotice,
     kEstimatePage,
     kLabel,
     {0, kNoticeTop, kPageWidth, 2 * kLineHeight},
     theme::kCaption,
     strings::kTuningNotice},
    Button(kEstimateBack, kEstimatePage, kBackX, strings::kWizardBack),
    Button(kEstimateNext, kEstimatePage, kNextX, strings::kWizardNext, true),
    Button(kEstimateCancel, kEstimatePage, kCancelX, strings::kCancel),
};

constexpr ItemId kPages[kStepCount] = {kConfigurationPage, kScenarioPage, kCoolerPage,
                                       kEstimatePage};

struct ChoiceButton {
  ItemId id;
  uint8_t value;
};
constexpr ChoiceButton kScenarios[] = {
    {kDailyComputing, static_cast<uint8_t>(TuningScenario::kDailyComputing)},
    {kGamingAndMedia, static_cast<uint8_t>(TuningScenario::kGamingAndMedia)},
};
constexpr ChoiceButton kCoolers[] = {
    {kBoxCooler, static_cast<uint8_t>(TuningCooler::kBox)},
    {kTowerCooler, static_cast<uint8_t>(TuningCooler::kTower)},
    {kWaterCooler, static_cast<uint8_t>(TuningCooler::kWater)},
    {kNotSureCooler, static_cast<uint8_t>(TuningCooler::kNotSure)},
};

constexpr engine::ConfirmPrompt kApplyPrompt{strings::kNoticeTitle, strings::kTuningQuestion};

// Lives for one run of setup: the choices stay from one opening to the next.
struct TuningWizard {
  MenuTree tree;
  uint8_t scenario = static_cast<uint8_t>(TuningScenario::kNone);
  uint8_t cooler = static_cast<uint8_t>(TuningCooler::kBox);
  bool summary_built = false;
  bool spun = false;
};

TuningWizard& Wizard() { return Session<TuningWizard>(); }
MenuNode& Node(ItemId id) { return (*Wizard().tree)[id]; }

std::u16string BoardText(BoardInfoItem item) {
  std::u16string text;
  utilities::GetBoardInfoText(item, text);
  return text;
}

// The processor and memory as they were when the wizard first opened.
void BuildSummary() {
  TuningWizard& wizard = Wizard();
  if (wizard.summary_built) return;
  wizard.summary_built = true;
  Node(kCpuText).SetText(WideSPrint(
      engine::OwnText(strings::kCpuSummary), BoardText(BoardInfoItem::kProcessorClock),
      BoardText(BoardInfoItem::kProcessorRatio), BoardText(BoardInfoItem::kReferenceClock),
      BoardText(BoardInfoItem::kProcessorTemperature)));
  Node(kDramText).SetText(
      WideSPrint(engine::OwnText(strings::kDramSummary), BoardText(BoardInfoItem::kMemorySummary)));
}

void FocusFirstOf(MenuNode& page) {
  MenuNode* first = nullptr;
  page.ForEachNode([&](MenuNode& node) {
    if (!first && &node != &page && node.descriptor().IsFocusable() && node.view()) first = &node;
  });
  if (first) FocusNode(*first);
}

void ShowStep(size_t step) {
  for (size_t i = 0; i < kStepCount; ++i) {
    Node(kPages[i]).SetShown(i == step);
    Node(static_cast<ItemId>(kFirstStep + i))
        .AddAttributes(i == step ? toolkit::AttributeList(kCurrentStep)
                                 : toolkit::AttributeList(kStep));
  }
  ApplyTreeChanges(Wizard().tree.get());
  FocusFirstOf(Node(kPages[step]));
}

// Only the chosen button of a group wears the accent.
template <size_t N>
void MarkChoice(const ChoiceButton (&group)[N], uint8_t chosen) {
  for (const ChoiceButton& button : group)
    Node(button.id).AddAttributes(button.value == chosen
                                      ? toolkit::AttributeList(theme::kPrimaryColors)
                                      : toolkit::AttributeList(theme::kButtonColors));
}

void MarkChoices() {
  MarkChoice(kScenarios, Wizard().scenario);
  MarkChoice(kCoolers, Wizard().cooler);
}

// The summary waits behind a turning ring the first time in a run.
void SpinBeforeSummary() {
  TuningWizard& wizard = Wizard();
  auto* spinner = Node(kSpinner).WidgetAs<toolkit::CBusySpinner>();
  if (wizard.spun || !spinner) return;
  wizard.spun = true;
  Node(kCpuText).SetShown(false);
  Node(kDramText).SetShown(false);
  Node(kSpinner).SetShown(true);
  ApplyTreeChanges(wizard.tree.get());
  spinner->SetRotatingImage(theme::art::kBusyRing);
  spinner->SetTickCallback([](uint64_t ticks) {
    if (ticks < kSpinTicks) return;
    auto* done = Node(kSpinner).WidgetAs<toolkit::CBusySpinner>();
    if (done) done->SetRunning(false);
    Node(kSpinner).SetShown(false);
    Node(kCpuText).SetShown(true);
    Node(kDramText).SetShown(true);
    ApplyTreeChanges(Wizard().tree.get());
  });
  spinner->SetRunning(true);
}

void SelectTuningPart() {
  ShowStep(0);
  SpinBeforeSummary();
}

// The two choices in the cached `Setup`, where the board's module reads them.
void StoreChoices(MutableByteSpan setup) {
  if (uint8_t* scenario = utilities::ByteAt(setup, setup_offset::kTuningScenario))
    *scenario = Wizard().scenario;
  if (uint8_t* cooler = utilities::ByteAt(setup, setup_offset::kTuningCooler))
    *cooler = Wizard().cooler;
}

std::u16string GainText(const TuningProfileProtocol& profile, TuningProfileProtocol::Kind kind) {
  return WideSPrint(u"%d%% up\n", profile.Estimate(kind));
}

// The board works its estimate out from the choices, which are taken back afterwards: they are
// kept only when the profile is applied.
void ShowEstimate() {
  const Result<MutableByteSpan> setup = utilities::FindCachedVariable(kSetupVariable);
  const auto* profile = uefi::Locate<TuningProfileProtocol>();
  if (!setup || !profile) return;
  const std::vector<uint8_t> kept(setup->begin(), setup->end());
  StoreChoices(*setup);
  Node(kCpuGain).SetText(GainText(*profile, TuningProfileProtocol::kProcessor));
  Node(kDramGain).SetText(GainText(*profile, TuningProfileProtocol::kMemory));
  std::copy(kept.begin(), kept.end(), setup->begin());
}

void ApplyProfile() {
  if (!Port<engine::PromptPort>().Confirm(kApplyPrompt)) return EndModal();
  if (const Result<MutableByteSpan> setup = utilities::FindCachedVariable(kSetupVariable))
    StoreChoices(*setup);
  EndModal();
  const auto* profile = uefi::Locate<TuningProfileProtocol>();
  if (!profile || IsError(profile->Apply())) return;
  if (SaveAndLogChanges({})) toolkit::App().Quit();
}

void TuningButtonHandler(ItemId id) {
  TuningWizard& wizard = Wizard();
  for (const ChoiceButton& choice : kScenarios)
    if (choice.id == id) wizard.scenario = choice.value;
  for (const ChoiceButton& choice : kCoolers)
    if (choice.id == id) wizard.cooler = choice.value;
  switch (id) {
    case kConfigurationNext:
    case kCoolerBack: return ShowStep(1);
    case kScenarioNext:
    case kEstimateBack: return ShowStep(2);
    case kCoolerNext: ShowEstimate(); return ShowStep(3);
    case kEstimateNext: return ApplyProfile();
    case kConfigurationCancel:
    case kScenarioCancel:
    case kCoolerCancel:
    case kEstimateCancel: return EndModal();
    default: MarkChoices(); return ApplyTreeChanges(wizard.tree.get());
  }
}

MenuNode& BuildTuningWizardTree() {
  TuningWizard& wizard = Wizard();
  if (wizard.tree) return *wizard.tree;
  wizard.tree = BuildMenuTree(kWizardLayout);
  wizard.tree->is_popup = true;
  wizard.tree->item().on_cancel = EndModal;
  Node(kTuningTab).item().on_commit = [](const auto&) { SelectTuningPart(); };
  Node(kSpinner).SetShown(false);
  wizard.tree->ForEachNode([](MenuNode& node) {
    const ItemId id = node.id();
    if (node.factory_type() != kButton || id == kTuningTab) return;
    node.item().on_commit = [id](const auto&) { TuningButtonHandler(id); };
  });
  return *wizard.tree;
}

}  // namespace

void OpenTuningWizard() {
  MenuNode& tree = BuildTuningWizardTree();
  BuildSummary();
  MarkChoices();
  RefreshTreeValues(&tree);
  CreateTreeWidgets(tree);
  SelectTuningPart();
  RunModalTree(tree, &Node(kConfigurationNext).descriptor());
}

void TuningWizardHotKey() {
  if (IsShown(AdvancedModeTree())) OpenTuningWizard();
}

void TuningWizardButtonPointer(bool over) {
  if (!over) return HideTooltip();
  const toolkit::Position at = toolkit::App().GetPointerPosition();
  const toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
  if (at.x + kTooltipWidth < desktop.GetWidth() &&
      at.y + kTooltipDrop + kTooltipHeight < desktop.GetHeight())
    ShowTooltip(engine::OwnText(strings::kTuningTooltip), {at.x, at.y + kTooltipDrop},
                kTooltipWidth);
}

}  // namespace vorn::frontend
