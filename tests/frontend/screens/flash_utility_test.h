// The fixture of the flash utility's tests: the board started with a stick, the keys a user
// presses, and what the tree in front shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/menu/menu_tree.h"
#include "frontend/screens/flash_page.h"
#include "frontend/screens/update_method.h"
#include "platform/base/text.h"
#include "tests/firmware/file_system.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "tests/update/support/scripted_flash.h"
#include "tools/capsule/capsule_writer.h"

namespace vorn::test {

inline constexpr uefi::VariableKey kEnterQvUpdate{u"EnterQvUpdate",
                                                  "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid};
inline constexpr frontend::ItemId kFlashRoot = frontend::flash_page::kRoot;
inline constexpr frontend::ItemId kMethodPopup = frontend::update_method::kShade;
inline constexpr frontend::ItemId kInternetButton = frontend::flash_page::kInternetButton;

inline constexpr std::string_view kBoardModel = "ZELTA Q9-ULTRA";

class FlashUtilityTest : public FirmwareTest {
 protected:
  void Settle() { firmware.processor().RunFor(std::chrono::milliseconds(300)); }
  void Press(const KeyRecord& key) {
    firmware.keyboard().Press(key);
    Settle();
  }

  // Asked for at the last start, the page opens under the method pop-up, for a board that
  // offers the internet.
  void OpenUnderTheMethodPopup(const std::set<std::string>& without = {}) {
    firmware.variables().Put(kEnterQvUpdate, Bytes{1});
    BootBoard(without);
    ASSERT_TRUE(firmware.processor().RunUntil([] { return ShownRoot() == kMethodPopup; }));
    Settle();
    ASSERT_EQ(frontend::Menus().current_tree.get()->id(), kFlashRoot);
  }

  static frontend::ItemId ShownRoot() {
    const frontend::MenuNode* shown = frontend::Menus().shown_tree.get();
    return shown ? shown->id() : frontend::kNoItem;
  }
  static bool IsSeen(const frontend::MenuNode& node) {
    for (const frontend::MenuNode* each = &node; each; each = each->parent())
      if (each->view() && !each->view()->IsVisible()) return false;
    return true;
  }
  // The texts that a user can see on the tree in front, dialogs included.
  static std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    frontend::MenuNode* shown = frontend::Menus().shown_tree.get();
    if (!shown) return texts;
    shown->ForEachNode([&](frontend::MenuNode& node) {
      auto* item = dynamic_cast<frontend::FrontEndItem*>(&node.descriptor());
      if (!item || !IsSeen(node)) return;
      const toolkit::Value value = item->GetDescriptorValue();
      if (const auto* text = std::get_if<std::u16string>(&value)) texts.push_back(Narrow(*text));
    });
    return texts;
  }

  // An image for `model` made on `date`, whose one driver is `program`.
  static Bytes BoardImage(const Bytes& program, std::string_view model, std::string_view date) {
    const tools::ImageIdentity identity{std::string(model), "43", "01", std::string(date)};
    return tools::MakeCapsule(identity,
                              tools::MakeFirmwareVolume(program, tools::DriverPlacement::kPlain));
  }
  // An image for this board whose driver, once started, puts up `driver`'s protocol.
  Bytes ImageWith(ScriptedFlash& driver, std::string_view date) {
    const Bytes program = firmware.programs().Define([this, &driver](EFI_HANDLE) {
      firmware.Install(driver.protocol);
      return EFI_SUCCESS;
    });
    return BoardImage(program, kBoardModel, date);
  }

  MemoryVolume& stick = firmware.AttachVolume(UsbDevicePath(1));
};

}  // namespace vorn::test
