// What a widget of a menu tree stands for: where its value comes from, and what its events do.
#pragma once

#include <functional>

#include "platform/protocols/vendor_key_code.h"
#include "toolkit/controls/control.h"
#include "toolkit/controls/factory_type.h"

namespace vorn::frontend {

class EngineItem;
class FrontEndItem;
class MenuNode;

class MenuItemDescriptor : public toolkit::ControlOwner, public toolkit::WeakTarget {
 public:
  virtual ~MenuItemDescriptor() = default;

  // Null once the node is gone, which a handler can bring about while it runs.
  MenuNode* node() const { return node_; }

  // An empty value leaves the widget with the one it has.
  virtual toolkit::Value GetDescriptorValue() { return {}; }
  virtual toolkit::BoundData BuildBoundData() { return {}; }
  virtual toolkit::ControlState GetDescriptorCondition() { return toolkit::ControlState::kNormal; }
  virtual bool IsFocusable() const { return false; }

  // Everything that the widget reports, except the keys that a page could not use.
  virtual void OnEvent(toolkit::ControlEvent& /*event*/) {}
  // For those. False leaves the key to the pages further out, and at last to the hot keys.
  virtual bool OnUnusedKey(KeyAction /*action*/, const KeyRecord& /*key*/) { return false; }

  // Null unless it shows a page or a control of the engine.
  virtual EngineItem* AsEngineItem() { return nullptr; }
  // Null unless it is an item of one of the front end's own screens.
  virtual FrontEndItem* AsFrontEndItem() { return nullptr; }

 private:
  friend class MenuNode;

  MenuNode* node_ = nullptr;
};

// An item of one of the front end's own screens. The screen fills in what it needs.
class FrontEndItem final : public MenuItemDescriptor {
 public:
  toolkit::Value GetDescriptorValue() override;
  toolkit::BoundData BuildBoundData() override { return read_data ? read_data() : data; }
  toolkit::ControlState GetDescriptorCondition() override {
    return read_state ? read_state() : state;
  }
  bool IsFocusable() const override;
  void OnEvent(toolkit::ControlEvent& event) override;
  bool OnUnusedKey(KeyAction action, const KeyRecord& key) override;
  FrontEndItem* AsFrontEndItem() override { return this; }

  // What it shows: the function's answer if there is one, else the fixed value, else the driver's
  // own string of that id in the language of the moment.
  std::function<toolkit::Value()> read_value;
  toolkit::Value value;
  EFI_STRING_ID string_id = 0;

  std::function<toolkit::BoundData()> read_data;
  toolkit::BoundData data;

  std::function<toolkit::ControlState()> read_state;
  toolkit::ControlState state = toolkit::ControlState::kNormal;

  // Only for the kinds of widget that can have the focus at all.
  bool takes_focus = true;
  // Shown below the cursor. The widget needs kReportPointer.
  EFI_STRING_ID tooltip = 0;

  // Activated, or given a new value. The widget shows that value only once the item gives it.
  std::function<void(const toolkit::ControlEvent&)> on_commit;
  // Esc in an editor or on a page. A tree's root that has none is dismissed.
  std::function<void()> on_cancel;
  // Once a second for the root of the tree that is shown, or at a page's kTimerPeriod.
  std::function<void()> on_tick;
  std::function<void()> on_editing;
  // True on the way in, false on the way out.
  std::function<void(bool)> on_focus;
  std::function<void(bool)> on_pointer;
  // A page that has this keeps every key but F12 from the hot keys.
  std::function<void(const KeyRecord&)> on_key;
};

// The number or index, and the text, that came with an event; 0 and empty when none did.
uint64_t NumberOf(const toolkit::ControlEvent& event);
std::u16string_view TextOf(const toolkit::ControlEvent& event);

}  // namespace vorn::frontend
