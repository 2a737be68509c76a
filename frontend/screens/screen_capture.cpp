#include "frontend/screens/screen_capture.h"

#include <cstring>

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/setup_exit.h"
#include "platform/uefi/services.h"
#include "resources/strings/common.h"
#include "resources/strings/flash.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"
#include "update/pages/screenshot_file.h"
#include "utilities/usb_files.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

enum : ItemId {
  kPickerScreen = 0xA000,
  kPickerFrame = 0xA003,
  kPickerTitle = 0xA004,
  kPickerLine = 0xA006,
  kDriveList = 0xA007,
  kCancel = 0xA009,
};

constexpr int32_t kCardWidth = 480;
constexpr int32_t kCardHeight = 320;
constexpr int32_t kInset = 3 * theme::kGrid;
constexpr int32_t kInner = kCardWidth - 2 * kInset;
constexpr int32_t kTitleHeight = 32;
constexpr int32_t kListTop = kInset + kTitleHeight + 2 * theme::kGrid;
constexpr int32_t kButtonTop = kCardHeight - kInset - theme::kPushButtonHeight;
constexpr int32_t kListHeight = kButtonTop - kListTop - 2 * theme::kGrid;
constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

constexpr LayoutRecord kUsbDrivePickerLayout[] = {
    {kPickerScreen, kNoItem, kSlidingPage, kWholeScreen, theme::kDialogScreen},
    {kPickerFrame,
     kPickerScreen,
     kPage,
     {(1024 - kCardWidth) / 2, (768 - kCardHeight) / 2, kCardWidth, kCardHeight},
     theme::kDialogCard},
    {kPickerTitle,
     kPickerFrame,
     kLabel,
     {kInset, kInset, kInner, kTitleHeight},
     theme::kHeading,
     strings::kSelectUsbDrive},
    {kPickerLine,
     kPickerFrame,
     kShape,
     {kInset, kInset + kTitleHeight + theme::kGrid, kInner, 0},
     theme::kSeparator},
    {kDriveList,
     kPickerFrame,
     kOptionList,
     {kInset, kListTop, kInner, kListHeight},
     theme::kOptionList,
     0,
     nullptr,
     kTakesFocus},
    {kCancel,
     kPickerFrame,
     kButton,
     {kCardWidth - kInset - theme::kPushButtonWidth, kButtonTop, 0, 0},
     theme::kButton,
     strings::kCancel,
     nullptr,
     kTakesFocus},
};

struct CaptureState {
  bool busy = false;  // The picker or the failure box is up.
};

CaptureState& Capture() { return Global<CaptureState>(); }

constexpr std::u16string_view kCreateFailedText =
    u"USB flash drive with NTFS format is not supported.";
constexpr std::u16string_view kWriteFailedText = u"USB flash drive is out of resources.";
constexpr std::u16string_view kSavedIn = u"Image saved in";

void ShowNoStick() {
  TellInDialog(engine::OwnText(strings::kScreenCaptureFailedTitle),
               engine::OwnText(strings::kScreenCaptureFailedText));
}

Result<graphics::Bitmap> CopyScreen() {
  const graphics::Bitmap& screen = toolkit::CRenderManager::GetInstance().GetBackBuffer();
  graphics::Bitmap copy = TRY(graphics::Bitmap::Allocate(screen.width(), screen.height()));
  std::memcpy(copy.pixels().data(), screen.pixels().data(), screen.pixels().size_bytes());
  return copy;
}

// What became of one picture, told to the user once the picker is gone.
struct SaveOutcome {
  enum class Kind : uint8_t { kNotChosen, kSaved, kNotCreated, kNotWritten } kind;
  std::u16string path;
};

SaveOutcome SaveTo(const utilities::FileSystemList& volumes, size_t stick,
                   const graphics::Bitmap& picture) {
  using enum SaveOutcome::Kind;
  const EFI_TIME now = uefi::GetTime().ValueOr({});
  const std::u16string& volume = volumes.names[volumes.usb_index[stick]];
  std::u16string path = update::ScreenshotFileName(volume, now);
  Result<uefi::File> file = utilities::OpenFsFile(volumes, path, uefi::FileMode::kCreate);
  if (!file) return {kNotCreated, std::move(path)};
  const bool whole = !IsError(update::WriteScreenshotBmp(*file, picture));
  return {whole ? kSaved : kNotWritten, std::move(path)};
}

void Tell(const SaveOutcome& outcome) {
  using enum SaveOutcome::Kind;
  const std::u16string failed = engine::OwnText(strings::kScreenCaptureFailedTitle);
  switch (outcome.kind) {
    case kNotChosen: return;
    case kSaved:
      return TellInDialog(engine::OwnText(strings::kScreenCaptureSavedTitle),
                          std::u16string(kSavedIn) + u" " + outcome.path);
    case kNotCreated: return TellInDialog(failed, kCreateFailedText);
    case kNotWritten: return TellInDialog(failed, kWriteFailedText);
  }
}

void CloseDrivePicker() { EndModal(); }

// Esc on the picker's screen, outside its list.
void DrivePickerRootCallback() { CloseDrivePicker(); }

MenuTree BuildUsbDrivePicker(const utilities::FileSystemList& volumes) {
  MenuTree tree = BuildMenuTree(kUsbDrivePickerLayout);
  tree->is_popup = true;
  MenuNode& list = (*tree)[kDriveList];
  list.SetData(toolkit::OneOfList{.options = volumes.usb_sized_names});
  list.SetValue(uint64_t{0});
  list.item().on_cancel = CloseDrivePicker;
  (*tree)[kPickerScreen].item().on_cancel = DrivePickerRootCallback;
  (*tree)[kCancel].item().on_commit = [](const auto&) { CloseDrivePicker(); };
  return tree;
}

// The drive list's choice: the picture goes to that stick, and the picker closes.
void SaveScreenshotCallback(const utilities::FileSystemList& volumes,
                            const graphics::Bitmap& picture, uint64_t stick, SaveOutcome& outcome) {
  if (stick >= volumes.UsbCount()) return;
  outcome = SaveTo(volumes, stick, picture);
  CloseDrivePicker();
}

// The volumes are listed for this picture alone: the flash page and the profile page keep the
// shared list while they are open.
void PickAndSave(const utilities::FileSystemList& volumes, const graphics::Bitmap& picture) {
  const MenuTree usb_drive_picker_tree = BuildUsbDrivePicker(volumes);
  MenuNode& list = (*usb_drive_picker_tree)[kDriveList];
  SaveOutcome outcome{SaveOutcome::Kind::kNotChosen, {}};
  list.item().on_commit = [&](const toolkit::ControlEvent& event) {
    SaveScreenshotCallback(volumes, picture, NumberOf(event), outcome);
  };
  RunModalTree(*usb_drive_picker_tree, &list.descriptor());
  Tell(outcome);
}

}  // namespace

void ScreenCaptureHotKey() {
  CaptureState& state = Capture();
  if (state.busy) return;
  state.busy = true;
  // Taken before anything of the capture is drawn.
  Result<graphics::Bitmap> picture = CopyScreen();
  const utilities::FileSystemList volumes = utilities::EnumerateFileSystems();
  if (!picture || volumes.UsbCount() == 0) {
    ShowNoStick();
  } else {
    PickAndSave(volumes, *picture);
  }
  state.busy = false;
}

}  // namespace vorn::frontend
