// A widget that shows one of the engine's controls: its row, its prompt or its value.
#pragma once

#include "frontend/menu/menu_item.h"
#include "frontend/menu/page_lookup.h"

namespace vorn::frontend {

// Hidden when it is suppressed or gone, greyed under a grey-out. Being read-only is not looked at.
toolkit::ControlState GetControlState(const engine::ControlInfo& control);

// When a value is read again without the user's doing, in seconds. 0 is never.
struct RefreshCountdown {
  uint8_t left = 0;
  uint8_t reload = 0;  // 0: the control's own interval.
};

class EngineItem final : public MenuItemDescriptor {
 public:
  enum class Role : uint8_t { kRow, kPrompt, kValue, kReadout };

  EngineItem(Role role, ControlPtr control);

  Role role() const { return role_; }
  // When its driver has replaced the forms, this is the control that took the old one's place.
  const ControlPtr& control();

  toolkit::Value GetDescriptorValue() override;
  toolkit::BoundData BuildBoundData() override;
  toolkit::ControlState GetDescriptorCondition() override;
  bool IsFocusable() const override;
  void OnEvent(toolkit::ControlEvent& event) override;
  EngineItem* AsEngineItem() override { return this; }

  RefreshCountdown refresh;
  // For a row: true when the focus enters it, false when it leaves.
  std::function<void(EngineItem& row, bool entered)> on_focus;
  // For a readout.
  std::function<std::u16string()> read_text;

 private:
  void FocusRow(bool entered);

  Role role_;
  ControlPtr control_;
};

}  // namespace vorn::frontend
