// The board with setup entered as a user enters it: DEL at the logo.
#pragma once

#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/front_page.h"
#include "platform/base/text.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"

namespace vorn::test {

class SetupOnBoard : public FirmwareTest {
 protected:
  // Until setup's window is in front and has the focus.
  void EnterSetup(const std::set<std::string>& without = {}) {
    BootBoard(without);
    firmware.keyboard().Press(ScanKey(SCAN_DELETE));
    ASSERT_TRUE(firmware.processor().RunUntil([] {
      return frontend::IsShown(frontend::AdvancedModeTree()) && toolkit::App().GetFocusedView();
    }));
    Settle();
  }

  void Settle() { firmware.processor().RunFor(std::chrono::milliseconds(300)); }

  // The tree in front, dialogs included, and a node of it.
  static frontend::MenuNode* ShownTree() { return frontend::Menus().shown_tree.get(); }
  static frontend::MenuNode* ShownNode(frontend::ItemId id) {
    return ShownTree() ? ShownTree()->FindNodeById(id) : nullptr;
  }

  // In the middle of a node of the tree in front, which must be on the screen.
  void Click(frontend::ItemId id) {
    frontend::MenuNode* node = ShownNode(id);
    ASSERT_TRUE(node && node->view() && node->view()->IsVisible()) << std::hex << id;
    const graphics::IntRect bounds = node->view()->GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
  }

  // What a node of the tree in front shows, or "" for no text.
  static std::string TextOf(frontend::ItemId id) {
    frontend::MenuNode* node = ShownNode(id);
    if (!node) return "";
    const toolkit::Value value = node->item().GetDescriptorValue();
    const auto* text = std::get_if<std::u16string>(&value);
    return text ? Narrow(*text) : "";
  }

  // The engine's control whose row in the advanced window has the focus, if any.
  static frontend::ControlPtr FocusedControl() {
    const toolkit::CView* focused = toolkit::App().GetFocusedView();
    frontend::MenuNode* tree = frontend::AdvancedModeTree();
    if (!focused || !tree) return nullptr;
    frontend::ControlPtr found;
    tree->ForEachNode([&](frontend::MenuNode& node) {
      if (node.view() != focused) return;
      if (frontend::EngineItem* item = node.descriptor().AsEngineItem()) found = item->control();
    });
    return found;
  }

  // Every text of the tree in front, dialogs included.
  static std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    if (frontend::MenuNode* shown = ShownTree())
      shown->ForEachNode([&](frontend::MenuNode& node) {
        auto* item = dynamic_cast<frontend::FrontEndItem*>(&node.descriptor());
        if (!item) return;
        const toolkit::Value value = item->GetDescriptorValue();
        if (const auto* text = std::get_if<std::u16string>(&value)) texts.push_back(Narrow(*text));
      });
    return texts;
  }

  void Press(const KeyRecord& key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      firmware.keyboard().Press(key);
      Settle();
    }
  }

  // Esc and Yes on a top page discard and leave setup.
  void LeaveSetupWithoutSaving() {
    Press(kEscapeKey);
    Press(ScanKey(SCAN_LEFT));  // From No to Yes.
    Press(kEnterKey);
  }
};

}  // namespace vorn::test
