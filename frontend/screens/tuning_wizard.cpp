#include "frontend/screens/tuning_wizard.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/ports.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/session.h"
#include "frontend/menu/tooltips.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/raid_wizard.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/format.h"
#include "platform/protocols/tuning_profile.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/common.h"
#include "resources/strings/tuning_wizard.h"
#include "resources/theme/art.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "utilities/board_info.h"
#include "utilities/providers.h"
#include "utilities/setup_access.h"

namespace vorn::frontend {
namespace {

using namespace wizard;
using utilities::BoardInfoItem;

using enum tuning_wizard::Item;

constexpr ItemId kPages[] = {kConfigurationPage, kScenarioPage, kCoolerPage, kEstimatePage};
constexpr ItemId kSteps[] = {kFirstStep, kFirstStep + 1, kFirstStep + 2, kFirstStep + 3};

constexpr int32_t kTabWidth = 10 * theme::kGrid;
constexpr int32_t kSummaryHeight = 14 * theme::kGrid;
constexpr int32_t kMemorySummaryHeight = 8 * theme::kGrid;
constexpr int32_t kSpinnerX = (kPageWidth - theme::kLargeIcon) / 2;
constexpr int32_t kSpinnerY = (kSummaryHeight + kMemorySummaryHeight - theme::kLargeIcon) / 2;
constexpr int32_t kGainTop = kChoiceTop + kLineHeight;
constexpr int32_t kGainHeight = 6 * theme::kGrid;
constexpr int32_t kNoticeTop = kGainTop + kGainHeight + 3 * theme::kGrid;
constexpr int32_t kCoolerRow = kChoiceTop + theme::kGrid;
constexpr int32_t kSecondCoolerRow = kCoolerRow + kChoiceHeight + theme::kGrid;

// The summary shows once the spinner has turned this long: 50 ms a tick.
constexpr uint64_t kSpinTicks = 30;

// The wizard button's tooltip, at the pointer.
constexpr int32_t kTooltipWidth = 115;
constexpr int32_t kTooltipHeight = 25;
constexpr int32_t kTooltipDrop = 32;

constexpr auto kGain = theme::Extend(
    theme::kTitle, theme::TextColors({theme::kAccent, theme::kAccent, theme::kDisabledText,
                                      theme::kAccent, theme::kAccent}));

constexpr LayoutRecord kWizardLayout[] = {
    dialog::Shade(kRoot),
    dialog::Card(kFrame, kRoot, kCardWidth, kCardHeight),
    Text(kTitle, kFrame, {kInset, kInset, kCardWidth / 2, dialog::kHeadingHeight}, theme::kTitle,
         strings::kTuningWizardTitle),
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
    Section(kTuningSection),
    Rail(kStepRail, kTuningSection),
    Step(kSteps[0], kStepRail, 0, strings::kCurrentConfigurationStep),
    Step(kSteps[1], kStepRail, 1, strings::kScenarioStep),
    Step(kSteps[2], kStepRail, 2, strings::kCoolingStep),
    Step(kSteps[3], kStepRail, 3, strings::kEstimateStep),

    Page(kConfigurationPage, kTuningSection),
    // The memory's line is long: it goes below the processor's, across the page.
    Text(kCpuText, kConfigurationPage, {0, 0, kPageWidth, kSummaryHeight}, theme::kLabel),
    Text(kDramText, kConfigurationPage, {0, kSummaryHeight, kPageWidth, kMemorySummaryHeight},
         theme::kLabel),
    {kSpinner, kConfigurationPage, kBusySpinner, {kSpinnerX, kSpinnerY, 0, 0}, theme::kBusySpinner},
    NextButton(kConfigurationNext, kConfigurationPage),
    CancelButton(kConfigurationCancel, kConfigurationPage),

    Page(kScenarioPage, kTuningSection),
    Text(kScenarioPrompt, kScenarioPage, {0, 0, kPageWidth, kLineHeight}, theme::kLabel,
         strings::kSelectUsage),
    Choice(kDailyComputing, kScenarioPage, Half::kLeft, strings::kDailyComputing),
    Choice(kGamingAndMedia, kScenarioPage, Half::kRight, strings::kGamingAndMedia),
    NextButton(kScenarioNext, kScenarioPage),
    CancelButton(kScenarioCancel, kScenarioPage),

    Page(kCoolerPage, kTuningSection),
    Text(kCoolerHeading, kCoolerPage, {0, 0, kPageWidth, kLineHeight}, theme::kHeading,
         strings::kCoolingHeading),
    Text(kCoolerPrompt, kCoolerPage, {0, kLineHeight, kPageWidth, kLineHeight},
         theme::kSecondaryLabel, strings::kSelectCooler),
    Choice(kBoxCooler, kCoolerPage, Half::kLeft, strings::kBoxCooler, kCoolerRow, kChoiceHeight),
    Choice(kTowerCooler, kCoolerPage, Half::kRight, strings::kTowerCooler, kCoolerRow,
           kChoiceHeight),
    Choice(kWaterCooler, kCoolerPage, Half::kLeft, strings::kWaterCooler, kSecondCoolerRow,
           kChoiceHeight),
    Choice(kNotSureCooler, kCoolerPage, Half::kRight, strings::kNotSureCooler, kSecondCoolerRow,
           kChoiceHeight),
    BackButton(kCoolerBack, kCoolerPage),
    NextButton(kCoolerNext, kCoolerPage),
    CancelButton(kCoolerCancel, kCoolerPage),

    Page(kEstimatePage, kTuningSection),
    Text(kEstimateHeading, kEstimatePage, {0, 0, kPageWidth, kLineHeight}, theme::kHeading,
         strings::kEstimateHeading),
    Text(kCpuPerformance, kEstimatePage, HalfOfPage(Half::kLeft, kChoiceTop, kLineHeight),
         theme::kSecondaryLabel, strings::kCpuPerformance),
    Text(kCpuGain, kEstimatePage, HalfOfPage(Half::kLeft, kGainTop, kGainHeight), kGain,
         strings::kCpuGain),
    Text(kDramPerformance, kEstimatePage, HalfOfPage(Half::kRight, kChoiceTop, kLineHeight),
         theme::kSecondaryLabel, strings::kDramPerformance),
    Text(kDramGain, kEstimatePage, HalfOfPage(Half::kRight, kGainTop, kGainHeight), kGain,
         strings::kDramGain),
    Text(kNotice, kEstimatePage, {0, kNoticeTop, kPageWidth, 2 * kLineHeight}, theme::kCaption,
         strings::kTuningNotice),
    BackButton(kEstimateBack, kEstimatePage),
    NextButton(kEstimateNext, kEstimatePage),
    CancelButton(kEstimateCancel, kEstimatePage),
};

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
  MenuTree tuning_wizard_tree;
  uint8_t scenario = static_cast<uint8_t>(TuningScenario::kNone);
  uint8_t cooler = static_cast<uint8_t>(TuningCooler::kBox);
  bool summary_built = false;
  bool spun = false;
};

TuningWizard& Wizard() { return Session<TuningWizard>(); }

std::u16string BoardText(BoardInfoItem item) {
  std::u16string text;
  utilities::kBoardInfoProviders.get_board_info_text(item, text, nullptr);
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

MenuNode* ShowStep(size_t step) { return ShowPage(kPages, kPages[step], kSteps, step); }

void MarkChoices() {
  for (const ChoiceButton& button : kScenarios)
    MarkChoice(button.id, button.value == Wizard().scenario);
  for (const ChoiceButton& button : kCoolers)
    MarkChoice(button.id, button.value == Wizard().cooler);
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
  ApplyTreeChanges(&TuningWizardTree());
  spinner->SetRotatingImage(theme::art::kBusyRing);
  spinner->SetTickCallback([](uint64_t ticks) {
    if (ticks < kSpinTicks) return;
    auto* done = Node(kSpinner).WidgetAs<toolkit::CBusySpinner>();
    if (done) done->SetRunning(false);
    Node(kSpinner).SetShown(false);
    Node(kCpuText).SetShown(true);
    Node(kDramText).SetShown(true);
    ApplyTreeChanges(&TuningWizardTree());
  });
  spinner->SetRunning(true);
}

MenuNode* SelectWizardPart(WizardPart part) {
  if (part == WizardPart::kRaid) return ShowFirstRaidPage();
  ShowSection(kTuningSection);
  MenuNode* first = ShowStep(0);
  SpinBeforeSummary();
  return first;
}

// The two choices in the cached `Setup`, where the board's module reads them.
void StoreChoices(MutableByteSpan setup) {
  if (uint8_t* scenario = utilities::ByteAt(setup, setup_offset::kTuningScenario))
    *scenario = Wizard().scenario;
  if (uint8_t* cooler = utilities::ByteAt(setup, setup_offset::kTuningCooler))
    *cooler = Wizard().cooler;
}

std::u16string GainText(const TuningProfileProtocol& profile, TuningProfileProtocol::Kind kind) {
  const std::u16string format = engine::OwnText(strings::kTuningGain);
  return WideSPrint(format.empty() ? u"%d%% up\n" : format, profile.Estimate(kind));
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

// A profile that the board refuses leaves the settings as they were, and the wizard open for
// another choice or Cancel.
void ApplyProfile() {
  if (!Port<engine::PromptPort>().Confirm(kApplyPrompt)) return EndModal();
  const Result<MutableByteSpan> setup = utilities::FindCachedVariable(kSetupVariable);
  std::vector<uint8_t> kept;
  if (setup) {
    kept.assign(setup->begin(), setup->end());
    StoreChoices(*setup);
  }
  const auto* profile = uefi::Locate<TuningProfileProtocol>();
  if (profile && IsError(profile->Apply())) {
    if (setup) std::copy(kept.begin(), kept.end(), setup->begin());
    TellInDialog(engine::OwnText(strings::kNoticeTitle),
                 engine::OwnText(strings::kTuningApplyFailed));
    return;
  }
  EndModal();
  if (profile && SaveAndLogChanges({})) toolkit::App().Quit();
}

void TuningButtonHandler(ItemId id) {
  TuningWizard& wizard = Wizard();
  for (const ChoiceButton& choice : kScenarios)
    if (choice.id == id) wizard.scenario = choice.value;
  for (const ChoiceButton& choice : kCoolers)
    if (choice.id == id) wizard.cooler = choice.value;
  switch (id) {
    case kConfigurationNext:
    case kCoolerBack: ShowStep(1); return;
    case kScenarioNext:
    case kEstimateBack: ShowStep(2); return;
    case kCoolerNext:
      ShowEstimate();
      ShowStep(3);
      return;
    case kEstimateNext: return ApplyProfile();
    case kConfigurationCancel:
    case kScenarioCancel:
    case kCoolerCancel:
    case kEstimateCancel: return EndModal();
    default: MarkChoices(); return ApplyTreeChanges(&TuningWizardTree());
  }
}

MenuTree BuildTuningWizardTree() {
  MenuTree tree = BuildMenuTree(kWizardLayout);
  tree->Add(RaidSectionLayout());
  tree->is_popup = true;
  tree->item().on_cancel = EndModal;
  (*tree)[kTuningTab].item().on_commit = [](const auto&) { SelectWizardPart(WizardPart::kTuning); };
  (*tree)[kSpinner].SetShown(false);
  (*tree)[kTuningSection].ForEachNode([](MenuNode& node) {
    const ItemId id = node.id();
    if (node.factory_type() == kButton)
      node.item().on_commit = [id](const auto&) { TuningButtonHandler(id); };
  });
  BindRaidSection((*tree)[kRaidSection]);
  return tree;
}

}  // namespace

namespace wizard {

MenuNode& TuningWizardTree() {
  MenuTree& tree = Wizard().tuning_wizard_tree;
  if (!tree) tree = BuildTuningWizardTree();
  return *tree;
}

MenuNode* ShowPage(std::span<const ItemId> pages, ItemId page, std::span<const ItemId> steps,
                   size_t step) {
  for (const ItemId each : pages) Node(each).SetShown(each == page);
  for (size_t i = 0; i < steps.size(); ++i)
    Node(steps[i]).AddAttributes(i == step ? toolkit::AttributeList(kCurrentStep)
                                           : toolkit::AttributeList(kStep));
  ApplyTreeChanges(&TuningWizardTree());
  MenuNode* first = nullptr;
  Node(page).ForEachNode([&](MenuNode& node) {
    if (!first && node.id() != page && node.descriptor().IsFocusable() && node.view() &&
        node.view()->IsFocusable())
      first = &node;
  });
  if (first) FocusNode(*first);
  return first;
}

void MarkChoice(ItemId button, bool chosen) {
  Node(button).AddAttributes(chosen ? toolkit::AttributeList(theme::kPrimaryColors)
                                    : toolkit::AttributeList(theme::kButtonColors));
}

void ShowSection(ItemId section) {
  Node(kTuningSection).SetShown(section == kTuningSection);
  Node(kRaidSection).SetShown(section == kRaidSection);
  ApplyTreeChanges(&TuningWizardTree());
}

}  // namespace wizard

void OpenTuningWizard(WizardPart part) {
  MenuNode& tree = TuningWizardTree();
  BuildSummary();
  MarkChoices();
  RefreshTreeValues(&tree);
  CreateTreeWidgets(tree);
  MenuNode* first = SelectWizardPart(part);
  RunModalTree(tree, first ? &first->descriptor() : nullptr);
}

void TuningWizardHotKey() {
  if (IsShown(AdvancedModeTree()) || IsEasyModeShown()) OpenTuningWizard(WizardPart::kTuning);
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
