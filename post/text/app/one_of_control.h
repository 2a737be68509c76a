// A one-of or checkbox question in the text setup: its prompt and the chosen option's text in
// brackets; '+' and '-' go through the options, round from either end.
#pragma once

#include "engine/forms/questions.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

class OneOfControl : public QuestionControl {
 public:
  explicit OneOfControl(std::shared_ptr<const engine::ControlInfo> record);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;

  // The option shown, when the question has any that its conditions leave.
  std::optional<size_t> selected() const { return selected_; }
  std::u16string ValueText() const;

 private:
  // Takes the options as they are now and finds the value among them. A value that is no option is
  // repaired in the cache, except in the orders, whose entries are not the question's to choose.
  void SyncSelection();
  bool IsOrderQuestion() const;
  size_t StorageWidth() const;
  EFI_STATUS Commit() const;

  engine::OptionList list_;
  std::optional<size_t> selected_;
};

}  // namespace vorn::post
