#include "frontend/screens/boot_menus.h"

#include <vector>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/message_box.h"
#include "frontend/screens/pointer_pause.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/boot_flow.h"
#include "platform/uefi/protocol.h"
#include "post/boot/boot_entries.h"
#include "post/boot/device_kind.h"
#include "post/boot/launch.h"
#include "post/core/graphics_screen.h"
#include "post/hooks/bbs_popup.h"
#include "post/text/added_strings.h"
#include "resources/strings/common.h"
#include "resources/strings/exits.h"
#include "resources/strings/post.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {
namespace {

// The list closes without a pick on Esc.
bool IsNothingPicked(EFI_STATUS status) {
  return status == EFI_ABORTED || status == EFI_UNSUPPORTED;
}

std::vector<PopupMenuItem> BootNowItems() {
  const post::BootNowList& list = post::BootNow();
  std::vector<PopupMenuItem> items(list.entries.size() + 1);
  for (size_t index = 0; index < list.entries.size(); ++index) {
    const auto name = post::GetBootEntryNameWithKind(index);
    items[index].string_id = PopupMenuItem::kInvisible;  // Keeps its place, with no text.
    if (!name || post::IsBootEntryDisabled(index)) continue;
    items[index].string_id = post::AddStringToAllLanguages(engine::EngineHiiHandle(), *name);
  }
  items.back().string_id = strings::kEnterSetupItem;
  return items;
}

// The pop-up of F8 in easy mode.
enum : ItemId {
  kOverrideShade = 0xA000,
  kOverrideCard,
  kOverrideTitle,
  kOverrideRule,
  kOverrideList,
  kOverrideCancel,
  kFirstOverrideEntry,  // And one after it for each entry.
};
constexpr int32_t kOverrideCardWidth = 64 * theme::kGrid;
constexpr int32_t kOverrideCardHeight = 54 * theme::kGrid;
constexpr int32_t kOverrideListTop = dialog::kMessageTop + 2 * theme::kGrid;
constexpr int32_t kOverrideRowWidth = kOverrideCardWidth - 2 * dialog::kInset;
constexpr int32_t kOverrideListHeight =
    dialog::ButtonTop(kOverrideCardHeight) - theme::kGrid - kOverrideListTop;

constexpr LayoutRecord kBootOverrideLayout[] = {
    dialog::Shade(kOverrideShade),
    dialog::Card(kOverrideCard, kOverrideShade, kOverrideCardWidth, kOverrideCardHeight),
    dialog::Heading(kOverrideTitle, kOverrideCard, kOverrideCardWidth, strings::kBootMenuTitle),
    {kOverrideRule,
     kOverrideCard,
     toolkit::FactoryType::kShape,
     {dialog::kInset, dialog::kMessageTop, kOverrideRowWidth, 2},
     theme::kSeparator},
    {kOverrideList,
     kOverrideCard,
     toolkit::FactoryType::kVerticalList,
     {dialog::kInset, kOverrideListTop, kOverrideRowWidth, kOverrideListHeight},
     theme::kList},
    dialog::SecondButton(kOverrideCancel, kOverrideCard, kOverrideCardWidth, kOverrideCardHeight,
                         strings::kCancel),
};

struct BootOverride {
  MenuTree popup;
  toolkit::Weak<MenuNode> easy_mode;
  // What was shown before the pop-up, and comes back when it closes.
  toolkit::Weak<MenuNode> behind;
  toolkit::Weak<MenuItemDescriptor> behind_focus;
  std::vector<bool> disabled;  // One for each entry, as the pop-up opened.
  std::vector<std::u16string> names;
};

BootOverride& Override() { return Session<BootOverride>(); }

// The n-th entry that the list shows.
std::optional<size_t> ListedEntry(size_t position) {
  const std::vector<bool>& disabled = Override().disabled;
  for (size_t index = 0; index < disabled.size(); ++index) {
    if (disabled[index]) continue;
    if (position-- == 0) return index;
  }
  return std::nullopt;
}

// Runs `launch` with the screen and the pointer lent out, and takes them back after.
template <typename Launch>
void LendScreen(Launch launch) {
  const post::ScreenSize mode = post::GetScreenResolution();
  const Result<graphics::BltImage> screen = post::CaptureScreen();
  {
    const PointerPause pause;
    launch();
  }
  post::SetClosestGraphicsMode(mode);
  if (screen) post::PutScreenBack(*screen);
}

constexpr char16_t kShellFile[] = u"shell.efi";

}  // namespace

EFI_STATUS BootOverrideMenuCallback(std::vector<std::u16string>& names, int32_t position) {
  BootOverride& state = Override();
  if (position == kFillList) {
    const size_t count = post::CountBootEntries();
    state.disabled.assign(count, true);
    names.clear();
    for (size_t index = 0; index < count; ++index) {
      const auto name = post::GetBootEntryNameWithKind(index);
      if (!name || post::IsBootEntryDisabled(index)) continue;  // A hidden one has no name.
      state.disabled[index] = false;
      names.push_back(*name);
    }
    return EFI_SUCCESS;
  }
  if (position == kCancelList) {
    CloseBootOverrideMenu();
    return EFI_SUCCESS;
  }
  const auto index = position >= 0 ? ListedEntry(static_cast<size_t>(position)) : std::nullopt;
  if (!index) return EFI_INVALID_PARAMETER;
  BootFromSetup(*index);
  ShowMenuTree(state.behind.get(), state.behind_focus.get());
  return EFI_SUCCESS;
}

MenuTree BuildBootOverrideMenu() {
  MenuTree popup = BuildMenuTree(kBootOverrideLayout);
  popup->is_popup = true;
  popup->item().on_cancel = [] {
    VORN_ASSERT(BootOverrideMenuCallback(Override().names, kCancelList) == EFI_SUCCESS);
  };
  (*popup)[kOverrideCancel].item().on_commit = [](const auto&) { CloseBootOverrideMenu(); };
  BootOverride& state = Override();
  VORN_ASSERT(BootOverrideMenuCallback(state.names, kFillList) == EFI_SUCCESS);
  MenuNode& list = (*popup)[kOverrideList];
  for (size_t position = 0; position < state.names.size(); ++position) {
    MenuNode& entry = list.Add({kFirstOverrideEntry + static_cast<ItemId>(position),
                                kOverrideList,
                                toolkit::FactoryType::kButton,
                                {0, 0, kOverrideRowWidth, 0},
                                theme::kRowButton});
    entry.SetText(state.names[position]);
    entry.item().on_commit = [position](const auto&) {
      // The position is one of the list shown, so it is always listed.
      IgnoreError(BootOverrideMenuCallback(Override().names, static_cast<int32_t>(position)));
    };
  }
  return popup;
}

void ShowBootOverrideMenu() {
  if (post::CountBootEntries() == 0) {
    ShowGuiMessageBox(engine::OwnText(strings::kBootMenuTitle),
                      engine::OwnText(strings::kNoBootableDevices), MessageBoxButtons::kOk);
    return;
  }
  BootOverride& state = Override();
  if (state.popup) DetachTreeWidgets(*state.popup);
  state.behind = Menus().shown_tree;
  state.behind_focus = Menus().focus_descriptor;
  state.popup = BuildBootOverrideMenu();
  MenuNode& list = (*state.popup)[kOverrideList];
  const MenuItemDescriptor* first = list.children().empty()
                                        ? &(*state.popup)[kOverrideCancel].descriptor()
                                        : &list.children().front()->descriptor();
  ShowMenuTree(state.popup.get(), first);
}

void CloseBootOverrideMenu() {
  BootOverride& state = Override();
  ShowMenuTree(state.behind.get(), state.behind_focus.get());
}

void BootOverrideKeyHandler() {
  const auto control = ReadBoardItemControl();
  if (!control || control->boot_override_key == 0) return;
  if (IsShown(Override().easy_mode.get())) ShowBootOverrideMenu();
}

void BootFromSetup(size_t entry) {
  EFI_STATUS status = EFI_SUCCESS;
  LendScreen([entry, &status] { status = post::BootNowByIndex(entry); });
  post::ReportBootFailure(status);
}

void LaunchFrontPageShell() {
  LendScreen([] {
    // The board's shell, else one that a volume carries, else the one the firmware brings.
    if (!IsError(post::LaunchFirmwareVolumeFile(kShellFileGuid))) return;
    if (!IsError(post::LaunchFileFromAnyVolume(kShellFile))) return;
    // Without any shell the machine comes back to setup.
    IgnoreError(post::LaunchFirmwareVolumeFile(kFirmwareShellFileGuid));
  });
}

void SetEasyModeTree(MenuNode* tree) { Override().easy_mode = tree; }

bool IsEasyModeShown() { return IsShown(Override().easy_mode.get()); }

EFI_STATUS ShowBootNowList() {
  std::vector<PopupMenuItem> items = BootNowItems();
  const uint16_t enter_setup = static_cast<uint16_t>(items.size() - 1);
  post::BootNowList& list = post::BootNow();
  list.selected = 0;
  uint16_t picked = 0;
  const EFI_STATUS status =
      ShowGuiSelectionList(engine::EngineHiiHandle(), strings::kSelectBootDevice,
                           strings::kBootMenuLegend, items.data(), enter_setup + 1, &picked);
  if (IsNothingPicked(status)) {
    engine::RunHook(engine::BeforeBootHook);
    list.selected.reset();  // "ESC to boot using defaults".
  } else if (!IsError(status)) {
    if (picked == enter_setup) {
      engine::Flow().AskForSetup();
    } else {
      list.selected = picked;
    }
  }
  return status;
}

void RunPostBootMenu() {
  IgnoreError(post::BuildBootNowList());  // A list that cannot be built is shown empty.
  // A list that cannot be shown keeps the choice it started with.
  IgnoreError(ShowBootNowList());
  LendScreen([] { engine::RunHook(engine::BbsPopupHook, post::BootSelectedThenRest); });
}

}  // namespace vorn::frontend
