// A one-of or checkbox question in the text setup: its prompt and the chosen option's text in
// brackets; '+' and '-' go through the options, round from either end, and Enter opens their list.
// In the boot, driver and legacy orders '+' and '-' move the entry instead.
#pragma once

#include "engine/forms/questions.h"
#include "post/text/app/option_list_popup.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

class OneOfControl : public QuestionControl {
 public:
  explicit OneOfControl(std::shared_ptr<const engine::ControlInfo> record);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  bool PopupOpen() const override { return highlighted_.has_value(); }

  // The option shown, when the question has any that its conditions leave.
  std::optional<size_t> selected() const { return selected_; }
  std::u16string ValueText() const;

 private:
  // Takes the options as they are now and finds the value among them. A value that is no option is
  // repaired in the cache, except in the orders, whose entries are not the question's to choose.
  void SyncOneOfSelection();
  bool IsOrderQuestion() const;
  size_t StorageWidth() const;
  // Stores the selected option; the user is told when it cannot be.
  void CommitOneOfSelection() const;
  EFI_STATUS Tick();
  EFI_STATUS Step(KeyAction code);
  // '+' moves the order's entry a place up, '-' a place down, past no disabled entry.
  EFI_STATUS MoveOrderEntry(bool up);
  // Enter opens the list of options; in it Up and Down move, Enter chooses and Esc leaves it.
  // With the list closed.
  EFI_STATUS OneOfHandleInput(KeyAction code);
  EFI_STATUS OpenList();
  EFI_STATUS HandleListKey(KeyAction code);
  void DrawList();

  engine::OptionList list_;
  std::optional<size_t> selected_;
  std::optional<size_t> highlighted_;  // In the open list.
  OptionListPopup list_popup_;
  uint8_t refresh_countdown_ = record_->refresh_interval;
};

}  // namespace vorn::post
