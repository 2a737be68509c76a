#include "frontend/screens/graphical_setup.h"

#include <cstdlib>
#include <optional>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/core/notice_box.h"
#include "engine/flow/board_pages.h"
#include "engine/flow/passwords.h"
#include "engine/flow/teardown.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/setup_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/refresh.h"
#include "frontend/menu/session.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/console_window.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/flash_page.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/message_box.h"
#include "frontend/screens/pointer_source.h"
#include "frontend/screens/tuning_wizard.h"
#include "platform/hardware/profile.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/raid_config.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variable.h"
#include "post/core/graphics_screen.h"
#include "resources/strings/common.h"
#include "resources/strings/prompts.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/images/cursor_element.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/theme/containers.h"
#include "utilities/board_info.h"

namespace vorn::frontend {
namespace {

using engine::Flow;
using engine::PostFlowState;

constexpr int64_t kDesignWidth = 1024;
constexpr int64_t kDesignHeight = 768;

// Signalled once a boot, when setup is first entered, and again once the password gate is passed.
constexpr EFI_GUID kSetupEntryGuid = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
constexpr uint32_t kSetupEnteredProgressCode = 0x03050007;

// Bit 3 of the reset control register says that a full reset is wired; 0x0E asks for one.
constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetWired = 0x08;
constexpr uint8_t kFullReset = 0x0E;

struct BootState {
  bool setup_entry_signalled = false;
  std::string saved_language_code;  // As at the first entry of this boot, or the last save.
};

// What lives for one run of setup.
struct SetupRun {
  MenuTree backdrop;
  bool setup_pages_built = false;
};

enum : ItemId { kBackdrop = 0x1100 };

constexpr toolkit::Attribute kBlack[] = {{toolkit::AttributeId::kBackground, 0xFF000000u}};
constexpr LayoutRecord kBackdropLayout[] = {
    {kBackdrop, kNoItem, toolkit::FactoryType::kPage, kWholeScreen, kBlack},
};

void ApplyScreenScale(int64_t width, int64_t height) {
  toolkit::SharedState& shared = toolkit::Shared();
  const bool design_size = width == kDesignWidth && height == kDesignHeight;
  shared.layout_scale_x = design_size ? 1.0f : static_cast<float>(width) / kDesignWidth;
  shared.layout_scale_y =
      design_size ? 1.0f : static_cast<float>(height) / static_cast<float>(kDesignHeight);
}

void LoadGuiFonts() {
  toolkit::FontTable& fonts = toolkit::GuiFontTable();
  fonts.Clear();
  for (const EFI_GUID& file : toolkit::kGuiFontFiles) {
    // A font that does not load leaves the others to draw the text.
    if (auto data = uefi::ReadFvRawSection(file)) IgnoreError(fonts.Add(file, *std::move(data)));
  }
}

void ReleaseGuiResources() {
  ReleaseRedirectWindow();
  toolkit::GuiFontTable().Clear();
  graphics::PurgeGlyphCache();
}

void OpenDesktopParts() {
  toolkit::CView& root = toolkit::CDesktop::GetInstance().GetScreenRoot();
  toolkit::CRenderManager& render = toolkit::CRenderManager::GetInstance();
  auto& tooltip = toolkit::Create<toolkit::CTooltip>(root);
  tooltip.view().SetVisible(false);
  render.SetTooltipView(&tooltip.view());
  auto& cursor = toolkit::Create<toolkit::CCursorElement>(root);
  // Near the bottom right corner, where the pointer rests until the hand moves it.
  constexpr int32_t kRestingShare = 32;
  cursor.view().SetPosition({root.GetWidth() - root.GetWidth() / kRestingShare,
                             root.GetHeight() - root.GetHeight() / kRestingShare});
  render.SetCursorView(&cursor.view());
}

// The pages could not be built: setup is left, with a word on why.
void GiveUpOnSetup() {
  engine::ShowNoticeBox(engine::OwnText(strings::kErrorTitle),
                        engine::OwnText(strings::kSetupStartFailed));
  toolkit::App().Quit();
}

void ClearDefaultsLoadedMark() {
  const std::optional<VariableIndex> index = engine::FindDefaultsLoadedVariable();
  if (!index) return;
  constexpr uint16_t kClear = 0;
  // The mark only tells the next setup that defaults were loaded.
  IgnoreError(engine::SetVariableValue(*index, 0, AsBytes(kClear)));
}

bool BuildSetupPages() {
  Flow().DropSetupRequest();
  SignalSetupEntry();
  hardware::ProfileMark("setup entry signalled");
  if (IsError(engine::PrepareSetupRun())) return false;
  hardware::ProfileMark("forms parsed");
  // The other drivers' form sets are reached from the board's advanced page.
  if (const PagePtr advanced = FindBoardPage(board_form::kAdvanced))
    engine::Tables().driver_forms_page_id = advanced->page_id;
  if (Global<BootState>().saved_language_code.empty()) RememberSetupLanguage();
  engine::RunHook(engine::SetupUiStartHook, engine::PromoteBoardPages);
  engine::RunHook(engine::SetupUiStartedHook);
  ClearDefaultsLoadedMark();
  utilities::InitBoardInfo();
  hardware::ProfileMark("board facts read");
  BuildAdvancedModeWindow();
  FillQvModePage();
  LoadPinlist();
  return AdvancedModeTree() != nullptr;
}

// The request to open the wizard is used up by this entry, or every start would end in setup.
// The request is one byte. One of another size is none, for the start as for the window, so that
// no start opens setup for a wizard that then stays shut.
std::optional<uint32_t> WizardRequestAttributes() {
  const auto variable = uefi::GetVariableAlloc(kWizardRaidFlagVariable);
  if (!variable || variable->data.size() != sizeof(uint8_t) || *variable->data.begin() == 0)
    return std::nullopt;
  return variable->attributes;
}

bool ConsumeWizardRequest() {
  const std::optional<uint32_t> attributes = WizardRequestAttributes();
  if (!attributes) return false;
  constexpr uint8_t kDone = 0;
  // A flag left set only brings the wizard back at the next start.
  IgnoreError(uefi::SetVariable(kWizardRaidFlagVariable, *attributes, AsBytes(kDone)));
  return true;
}

// A start after a flash or in recovery, or a tool's request for the next start.
bool FlashUtilityWanted() {
  const EFI_BOOT_MODE mode = uefi::BootMode();
  return mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE || FlashUtilityRequested();
}

void RunSetupDesktop(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  if (IsError(toolkit::CDesktop::GetInstance().Open(graphics))) return;
  hardware::ProfileMark("desktop open");
  OpenDesktopParts();
  Session<SetupRun>().backdrop = BuildMenuTree(kBackdropLayout);
  BuildFrontPageTrees();
  hardware::ProfileMark("front page trees built");
  LoadGuiFonts();
  hardware::ProfileMark("fonts loaded");
  if (Flow().post_flow_state() == PostFlowState::kBootMenu) {
    // F8 at the logo: the list comes first, over the black backdrop, and setup only if chosen.
    ShowMenuTree(Session<SetupRun>().backdrop.get());
    Flow().DropSetupRequest();
    RunPostBootMenu();
    Flow().AskForSetup();
  }
  Flow().EnterGraphicalSetup();
  // The pages come first even for a flash start, so that leaving the utility has them to show.
  // The utility is opened here, once a run: the way back to the pages must not reopen it.
  EnterAdvancedMode();
  if (FlashUtilityWanted()) RunFlashUtility();
  toolkit::App().Run();
}

void ResetMachine() {
  engine::RunHook(engine::SetupResetHook);
  if (hardware::ReadPort<uint8_t>(kResetControlPort) & kFullResetWired) {
    hardware::WritePort<uint8_t>(kResetControlPort, kFullReset);
  }
  uefi::ResetSystem(EfiResetCold);
}

void EndSetupRun() {
  ReleaseGuiResources();
  const bool setup_pages_built = Session<SetupRun>().setup_pages_built;
  EndSession();
  toolkit::CDesktop::GetInstance().Close();
  post::ClearGraphicsScreen();
  if (setup_pages_built) engine::TeardownSetup();
}

}  // namespace

void EnterAdvancedMode() {
  SetupRun& run = Session<SetupRun>();
  ShowMenuTree(run.backdrop.get());
  if (!run.setup_pages_built) {
    if (!BuildSetupPages()) return GiveUpOnSetup();
    run.setup_pages_built = true;
    hardware::ProfileMark("setup pages built");
  }
  OpenAdvancedModeWindow();
  hardware::ProfileMark("window open");
  if (ConsumeWizardRequest()) OpenTuningWizard(WizardPart::kRaid);
  // Unless a tool that the start asked for is in front.
  if (StartsInEasyMode() && IsShown(AdvancedModeTree())) EnterQvMode();
}

void RememberSetupLanguage() {
  Global<BootState>().saved_language_code = engine::CurrentLanguageCode();
}

void RestoreSetupLanguage() {
  // The changes are dropped, and with them what the driver was showing for them.
  StopRedirectWindow();
  const std::string& saved = Global<BootState>().saved_language_code;
  if (saved.empty() || engine::CurrentLanguageCode() == saved) return;
  engine::SetCurrentLanguageCode(saved);
  RefreshMainTrees();
}

// The layout is drawn for 1024x768. Displays list their 1024-wide modes in no fixed order (the
// standard VGA has 1024x600 first), so the one nearest in height is taken, 1024x768 itself first.
void SelectSetupGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  const auto distance = [](const post::GraphicsMode& mode) {
    return std::abs(mode.size.height - kDesignHeight);
  };
  std::optional<post::GraphicsMode> best;
  for (const post::GraphicsMode& mode : post::ListGraphicsModes(graphics)) {
    if (mode.size.width != kDesignWidth) continue;
    if (!best || distance(mode) < distance(*best)) best = mode;
  }
  if (best && graphics.Mode && graphics.Mode->Mode != best->number)
    post::SetGraphicsModeUnderConsole(graphics, best->number);
}

// Left by the board's tools for the next start: open setup, and in it the tuning wizard or the
// flash utility.
void ReadStartPageFlags() {
  if (WizardRequestAttributes()) Flow().AskForBoardSetup();
  if (FlashUtilityRequested()) Flow().AskForBoardSetup();
}

void SignalSetupEntry() {
  BootState& boot = Global<BootState>();
  if (boot.setup_entry_signalled) return;
  boot.setup_entry_signalled = true;
  uefi::PulseProtocolGuid(kSetupEntryGuid);
  engine::RunHook(engine::EnterSetupHook, engine::CheckSetupPassword);
  const PostFlowState state = Flow().post_flow_state();
  if (state == PostFlowState::kInSetup || state == PostFlowState::kGraphicalSetup) {
    if (auto* graphics = post::LocateGraphicsOutput()) SelectSetupGraphicsMode(*graphics);
  }
  uefi::PulseProtocolGuid(kSetupEntryGuid);
  uefi::ReportStatusCode(EFI_PROGRESS_CODE, kSetupEnteredProgressCode);
}

EFI_STATUS RunGraphicalSetup() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = post::LocateGraphicsOutput();
  if (!graphics) return EFI_NOT_FOUND;
  SelectSetupGraphicsMode(*graphics);
  const post::ScreenSize size = post::GetScreenResolution();
  ApplyScreenScale(size.width, size.height);
  if (!InstallPointerSource(size)) return EFI_NOT_FOUND;

  auto* images = uefi::Locate<ImageResourceProtocol>();
  // Without the image set the pages draw with their built-in art.
  if (images) IgnoreError(images->OpenImageSet(&kGuiImageSet));
  {
    // Other drivers' boxes are drawn in setup's window while it is open.
    const PostFlowLoan boxes;
    RunSetupDesktop(*graphics);
  }
  // Closing what could not be opened fails, and matters to nobody.
  if (images) IgnoreError(images->CloseImageSet(&kGuiImageSet));

  RemovePointerSource();
  EndSetupRun();
  if (engine::Variables().defaults_loaded_flag) ResetMachine();
  return EFI_SUCCESS;
}

}  // namespace vorn::frontend
