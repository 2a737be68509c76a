// An ordered list in the text setup: its options on a row each, in the stored order. Enter opens a
// list in which '+' and '-' move the highlighted option; the order is written when the list closes,
// also by Esc, since the moves were made by then.
#pragma once

#include "engine/forms/questions.h"
#include "post/text/app/option_list_popup.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

class OrderedListControl : public QuestionControl {
 public:
  explicit OrderedListControl(std::shared_ptr<const engine::ControlInfo> record);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  size_t Height() const override;
  bool PopupOpen() const override { return popup_open_; }

  // The options in the order shown.
  const std::vector<engine::Option>& options() const { return options_; }
  size_t selected() const { return selected_; }
  // Where the open list is on the screen.
  const CellRect& popup_area() const { return popup_.area(); }

 private:
  size_t ElementSize() const;
  size_t MaxContainers() const;
  // Takes the options again, and puts those that the stored value lists in its order.
  void SyncOrderedListOrder();
  EFI_STATUS MoveOrderedOption(bool up);
  // Stores the order and tells the driver; the user is told when it cannot be stored.
  void CommitOrderedList();
  EFI_STATUS HandlePopupKey(KeyAction code);
  // Holding the button on the highlighted option and moving it up or down moves the option.
  EFI_STATUS HandlePopupPointer(const engine::MouseEvent& mouse);
  void DrawPopup();

  engine::OptionList list_;
  std::vector<engine::Option> options_;
  size_t selected_ = 0;
  bool popup_open_ = false;
  bool dragging_ = false;
  OptionListPopup popup_;
  uint8_t refresh_countdown_ = record_->refresh_interval;
};

}  // namespace vorn::post
