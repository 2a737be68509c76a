#include "frontend/screens/boot_menus.h"

#include <vector>

#include "engine/flow/flow_state.h"
#include "engine/flow/hooks.h"
#include "engine/strings/hii_strings.h"
#include "frontend/screens/message_box.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "post/boot/boot_entries.h"
#include "post/screen/graphics_screen.h"
#include "post/text/added_strings.h"
#include "resources/strings/post.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {
namespace {

// The pointer driver lets go of the screen while a loader may own it, and takes it back after.
class PointerPause : Pinned {
 public:
  PointerPause()
      : pointer_(toolkit::App().GetPointerSource() ? uefi::Locate<VendorPointerProtocol>()
                                                   : nullptr) {
    if (!pointer_) return;
    IgnoreError(pointer_->Stop(pointer_));
    IgnoreError(pointer_->Release(pointer_));
  }
  ~PointerPause() {
    if (!pointer_) return;
    IgnoreError(pointer_->Initialize(pointer_, PointerScreenMode::kGraphics));
    IgnoreError(pointer_->Start(pointer_));
  }

 private:
  VendorPointerProtocol* pointer_;
};

// The list closes without a pick on Esc.
bool IsNothingPicked(EFI_STATUS status) {
  return status == EFI_ABORTED || status == EFI_UNSUPPORTED;
}

std::vector<PopupMenuItem> BootNowItems() {
  const post::BootNowList& list = post::BootNow();
  std::vector<PopupMenuItem> items(list.entries.size() + 1);
  for (size_t index = 0; index < list.entries.size(); ++index) {
    const auto name = post::GetBootEntryName(index);
    items[index].string_id = PopupMenuItem::kInvisible;  // Keeps its place, with no text.
    if (!name || post::IsBootEntryDisabled(index)) continue;
    items[index].string_id = post::AddStringToAllLanguages(engine::EngineHiiHandle(), *name);
  }
  items.back().string_id = strings::kEnterSetupItem;
  return items;
}

}  // namespace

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
  } else if (!IsError(status)) {
    if (picked == enter_setup) {
      engine::Flow().enter_setup_request = true;
    } else {
      list.selected = picked;
    }
  }
  return status;
}

void RunPostBootMenu() {
  const post::ScreenSize mode = post::GetScreenResolution();
  const Result<graphics::BltImage> screen = post::CaptureScreen();
  IgnoreError(post::BuildBootNowList());
  IgnoreError(ShowBootNowList());
  {
    const PointerPause pause;
    engine::RunHook(engine::BbsPopupHook);
  }
  if (!post::LocateGraphicsOutput()) return;
  post::SetClosestGraphicsMode(mode);
  if (screen) post::PutScreenBack(*screen);
}

}  // namespace vorn::frontend
